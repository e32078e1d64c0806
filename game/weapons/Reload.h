#pragma once
// The staged reload of a gun: a start, a loading and a finishing clip before the firing controls
// come back; a revolver shows its cartridge models one by one while the loading clip repeats.
// The reload press refills the gun and switches this component on; its last stage switches it off.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/animation/AnimationPlayer.h"

#include <vector>

namespace game {

class Reload final : public engine::Component {
  public:
    using Clip = engine::AnimationPlayer::ClipRef;

    Clip idle;
    Clip start;
    Clip reloading;
    Clip finished;
    /// Looped on the main camera's audio source while loading; the last stage's sound.
    const engine::AudioClip* reloadingAudio = nullptr;
    const engine::AudioClip* finishedAudio = nullptr;
    bool isRevolver = false;
    /// The revolver's cartridge models, shown and hidden through their mesh renderers.
    std::vector<engine::Ref<engine::SceneObject>> bullets;

    /// Cartridges shown so far, and whether the reload routine runs (tests and the state dump).
    int Counter() const { return counter; }
    bool Running() const { return check; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Routine ReloadRoutine();
    void HideBullets();
    engine::AnimationPlayer* Animation() const;

    int ammo = 0;
    int counter = 0;
    bool check = false;
    /// Seconds of the loading stage not yet spent on a cartridge.
    double counterTime = 0.0;
};

/// The reload press (the dispatcher's "ReloadButton"): a gun with a staged reload is refilled and
/// its Reload switched on (the display keeps its reload state until the last stage); any other gun
/// gets the firing state back and its quick reload.
void ReloadPress();

}  // namespace game
