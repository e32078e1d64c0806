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
    auto* audio = Object().GetComponent<engine::AudioSource>();
    if (audio == nullptr) {
        ReportMissingComponent(Object().Name(), "audio source");
        return;
    }
    audio->Play();
}

void GameLogo::Update() {
    auto* audio = Object().GetComponent<engine::AudioSource>();
    if (audio == nullptr) {
        ReportMissingComponent(Object().Name(), "audio source");
        return;
    }
    if (audio->IsPlaying()) return;
    auto* animator = Object().GetComponent<engine::AnimationPlayer>();
    if (animator == nullptr) {
        ReportMissingComponent(Object().Name(), "animation player");
        return;
    }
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
