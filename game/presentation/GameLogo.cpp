#include "game/presentation/GameLogo.h"

#include "engine/audio/AudioSource.h"
#include "engine/World.h"
#include "engine/animation/AnimationPlayer.h"
#include "game/state/Report.h"

namespace game {

namespace {
constexpr int LAST_STEP = 5;
}

void GameLogo::Update() {
    auto* audio = Require<engine::AudioSource>(Object(), "audio source");
    if (audio == nullptr) return;
    // In the first update, once the frame's starts have all run: the screen manager's shows the
    // splash again (hiding every panel, then this one), and the hiding silences a sound begun
    // before it.
    if (!soundStarted) {
        soundStarted = true;
        audio->Play();
    }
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
