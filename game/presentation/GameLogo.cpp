#include "game/presentation/GameLogo.h"

#include "engine/audio/AudioSource.h"
#include "engine/World.h"
#include "engine/animation/AnimationPlayer.h"
#include "game/state/Report.h"

namespace game {

namespace {
constexpr int LAST_STEP = 5;
}

void GameLogo::Start() {
    auto* audio = Require<engine::AudioSource>(Object(), "audio source");
    if (audio == nullptr) return;
    audio->Play();
}

void GameLogo::Update() {
    auto* audio = Require<engine::AudioSource>(Object(), "audio source");
    if (audio == nullptr) return;
    if (audio->IsPlaying()) return;
    auto* animator = Require<engine::AnimationPlayer>(Object(), "animation player");
    if (animator == nullptr) return;
    animator->SetEnabled(false);
    if (bulletIndex < LAST_STEP) {
        timer += static_cast<float>(GetWorld().DeltaTime());
        if (timer > delay) {
            ++bulletIndex;
            timer = 0.0f;
        }
    }
}

}  // namespace game
