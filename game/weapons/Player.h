#pragma once
// A gun of the rack: fires at the screen in the fire mode in force, counts its rounds and icons,
// turns the gun holder for the rotate buttons and the joystick, and puts the heads-up display in
// its reload state when the magazine is empty. Only the current gun's object is active, so the
// tagged objects a shot looks up ("FiringPosition", "ShellEject", "Stick") are its own.

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/animation/AnimationPlayer.h"

#include <memory>

namespace engine {
class AudioSource;
}

namespace game {

class GunHandler;

class Player final : public engine::Component {
  public:
    using Template = std::shared_ptr<engine::TemplateObject>;
    using Clip = engine::AnimationPlayer::ClipRef;

    Template FireEffect;
    Template HitEffect;
    Template Bullet;
    Template BulletHole;
    Clip idleAnim;
    Clip fireAnim;
    Clip reloadAnim;
    const engine::AudioClip* fireAudio = nullptr;
    const engine::AudioClip* reloadAudio = nullptr;
    const engine::AudioClip* screenHitAudio = nullptr;
    bool single = true;
    bool semi = false;
    bool burst = false;
    /// Seconds between burst shots and between semi-automatic shots.
    float burstRate = 3.0f;
    float semiRate = 3.2f;
    /// Magazine size: the rounds after a refill.
    int chamber = 3;
    bool hasShells = true;
    Template shell;
    float shellOutForce = 100.0f;
    bool isCrossbow = false;
    /// Where the hit effect shows when a shot meets the camera: `hitLift` off the hit surface
    /// along its normal (towards the shooter) and up to `hitSpread` to either side at random.
    /// The defaults suit a screen pane far from the lens; a pane close to it takes small values,
    /// or the effects land all over the screen.
    float hitLift = 1.0f;
    float hitSpread = 1.5f;

    /// The rack (the GunHandler of "GameObject"), or null with one error line.
    static GunHandler* GunHandle();

    void Fire();
    void Burst();
    void Idle();
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerDownRotateLeft() { rotateLeft = true; }
    void OnPointerUpRotateLeft() { rotateLeft = false; }
    void OnPointerDownRotateRight() { rotateRight = true; }
    void OnPointerUpRotateRight() { rotateRight = false; }
    /// Waits as long as the player's clip of that name lasts, then returns to idle.
    engine::Routine AnimationLength(Clip clip);
    void DecreaseAmmo();

    int GetAmmo() const { return ammo; }
    /// Hides every round icon.
    void ClearChamber();
    /// Lights the icons of a full magazine and fills it.
    void ReloadChamber();
    void UpdateChamber();
    /// The gun's own quick reload: clip and sound, a full magazine at once, the bolt back.
    void Reload();

    bool IsFiring() const { return firing; }
    bool IsBurstFiring() const { return burstFiring; }
    engine::AnimationPlayer* Animation() const { return anim; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

  protected:
    void DeclareOperations() override;

  private:
    void SetMinigunBarrel(bool on);
    void ShowRounds();
    engine::AnimationPlayer* anim = nullptr;
    engine::AudioSource* source = nullptr;
    bool firing = false;
    float timer = 0.0f;
    bool burstFiring = false;
    float burstTimer = 0.0f;
    int ammo = 3;
    bool rotateRight = false;
    bool rotateLeft = false;
    float rotationFactor = 100.0f;
};

/// The first MinigunBarrel on an active object, switched on or off, if there is one.
void SwitchMinigunBarrel(bool on);

}  // namespace game
