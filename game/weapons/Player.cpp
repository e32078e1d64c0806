#include "game/weapons/Player.h"

#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/weapons/Ammo.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/HudStates.h"
#include "game/weapons/MinigunBarrel.h"
#include "game/weapons/Variable.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float RAY_LENGTH = 1000.0f;
constexpr float HIT_SPREAD = 1.5f;
constexpr float JOYSTICK_DEGREES = 50.0f;
constexpr int MAX_ICONS = 15;

bool RequireTemplate(const Player::Template& t, std::string_view what,
                     const engine::SceneObject& gun) {
    if (t) return true;
    ReportMissingComponent(gun.Name(), what);
    return false;
}

/// The rotation that turns the up axis onto `normal` (none for a zero normal).
glm::quat UpOnto(glm::vec3 normal) {
    const float length = glm::length(normal);
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 n = normal / length;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float d = glm::dot(up, n);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 axis = glm::cross(up, n);
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

void SetMeshShown(engine::SceneObject& object, bool shown) {
    if (auto* mesh = object.GetComponent<engine::MeshRenderer>()) {
        mesh->SetEnabled(shown);
    } else {
        ReportMissingComponent(object.Name(), "MeshRenderer");
    }
}

}  // namespace

void SwitchMinigunBarrel(bool on) {
    engine::World& world = engine::World::Current();
    auto barrels = world.FindObjectsOfType<MinigunBarrel>();
    if (!barrels.empty()) {
        barrels.front()->SetEnabled(on);
        return;
    }
    // The release of the fire button and the spin-down after a press may come after the player
    // has gone back and the minigun is out of view: its barrel must still stop, or it would be
    // spinning when the gun is picked again.
    if (!on) {
        const engine::SceneObject* rackObject = world.Find("GameObject");
        const auto* rack = rackObject != nullptr ? rackObject->GetComponent<GunHandler>() : nullptr;
        const engine::SceneObject* minigun =
            rack != nullptr && static_cast<size_t>(MINIGUN_INDEX) < rack->guns.size()
                ? rack->guns[static_cast<size_t>(MINIGUN_INDEX)].Get()
                : nullptr;
        if (auto* hidden =
                minigun != nullptr ? minigun->GetComponentInChildren<MinigunBarrel>() : nullptr) {
            hidden->SetEnabled(false);
            return;
        }
    }
    ReportError("No active MinigunBarrel");
}

GunHandler* Player::GunHandle() {
    return GunHandler::Find();
}

void Player::Start() {
    anim = Object().GetComponent<engine::AnimationPlayer>();
    source = Object().GetComponent<engine::AudioSource>();
    if (source != nullptr) source->SetClip(fireAudio);
    ammo = chamber;
    ShowRounds();
}

void Player::OnEnable() {
    // The icons are one row shared by every gun: the gun that comes into view shows its own
    // count there, also when it comes back without a refill (the direct switch hooks). Before its
    // start the magazine is not filled yet; Start shows it then.
    if (HasStarted()) ShowRounds();
}

void Player::ShowRounds() {
    auto* icons = Require<Ammo>(Object(), "Ammo");
    if (icons == nullptr) return;
    const int lit = std::clamp(ammo, 0, MAX_ICONS);
    for (size_t k = 0; k < icons->AmmoList.size(); ++k) {
        if (engine::SceneObject* i = icons->AmmoList[k].Get())
            i->SetActive(static_cast<int>(k) < lit);
    }
}

void Player::Fire() {
    engine::World& world = GetWorld();
    // 1-2: may the gun fire now, in this mode?
    if (ammo < 1) return;
    // A gun shown in this very frame (a gun switch and a fire press landing together) has not
    // taken its animation player or its magazine yet: it is not up, and the press fires nothing.
    if (!HasStarted()) return;
    if (anim == nullptr) {
        ReportMissingComponent(Object().Name(), "AnimationPlayer");
        return;
    }
    bool singlePath = false;
    if (Variable::Single) {
        if (anim->IsPlaying()) return;
        GetLog().Info("Fired");
        singlePath = true;
    } else if (Variable::Semi || Variable::Burst) {
        if (reloadAnim && anim->IsPlaying(reloadAnim->name)) return;
    } else {
        return;
    }

    // 3-4: muzzle and its effect.
    engine::SceneObject* muzzle = RequireTagged("FiringPosition");
    if (muzzle == nullptr) return;
    const glm::vec3 muzzlePosition = muzzle->GetTransform().Position();
    const glm::quat muzzleRotation = muzzle->GetTransform().Rotation();
    const glm::vec3 muzzleForward = muzzle->GetTransform().Forward();
    if (!RequireTemplate(FireEffect, "FireEffect", Object())) return;
    world.Instantiate(*FireEffect, muzzlePosition, muzzleRotation);

    // 5: the crossbow's loaded bolt leaves with a single shot.
    if (singlePath && isCrossbow) {
        engine::SceneObject* stick = RequireTagged("Stick");
        if (stick == nullptr) return;
        SetMeshShown(*stick, false);
    }

    // 6: the spent casing.
    if (hasShells) {
        engine::SceneObject* ejector = RequireTagged("ShellEject");
        if (ejector == nullptr) return;
        if (!RequireTemplate(shell, "shell", Object())) return;
        engine::SceneObject* casing = world.Instantiate(*shell, ejector->GetTransform().Position(),
                                                        ejector->GetTransform().Rotation());
        auto* body = Require<engine::RigidBody>(*casing, "RigidBody");
        if (body == nullptr) return;
        body->AddForce(ejector->GetTransform().Forward() * shellOutForce);
    }

    // 7: animation and report.
    if (fireAnim) {
        anim->SetClip(fireAnim);
        anim->Play();
    }
    if (source != nullptr) {
        source->SetClip(fireAudio);
        source->Play();
    }

    // 8: the ray from the muzzle; where it meets the camera, the screen cracks.
    engine::RaycastHit hit;
    engine::PhysicsWorld::Of(world).Raycast(muzzlePosition, muzzleForward, RAY_LENGTH, hit);
    if (hit.object != nullptr && hit.object->Tag() == "MainCamera") {
        if (!RequireTemplate(HitEffect, "HitEffect", Object())) return;
        // The draw is made whatever the spread, so that the random sequence does not depend on
        // the scene's numbers.
        const float r = world.GetRandom().Range(-HIT_SPREAD, HIT_SPREAD) / HIT_SPREAD;
        world.Instantiate(*HitEffect,
                          hit.point + hit.normal * hitLift + glm::vec3(r * hitSpread, 0.0f, 0.0f),
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine::SceneObject* camera = RequireTagged("MainCamera");
        if (camera == nullptr) return;
        auto* cameraSource = Require<engine::AudioSource>(*camera, "AudioSource");
        if (cameraSource == nullptr) return;
        cameraSource->SetClip(screenHitAudio);
        cameraSource->Play();
    }

    // 9-10: the bullet, and its hole wherever the ray ended (at the origin when it met nothing).
    if (!RequireTemplate(Bullet, "Bullet", Object())) return;
    world.Instantiate(*Bullet, muzzlePosition, muzzleRotation);
    if (!RequireTemplate(BulletHole, "BulletHole", Object())) return;
    world.Instantiate(*BulletHole, hit.point, UpOnto(hit.normal));

    // 11-12.
    if (GameStatus::Vibration) world.GetPlatform().Vibrate();
    DecreaseAmmo();
}

void Player::Burst() {
    burstFiring = true;
}

void Player::Idle() {
    if (anim == nullptr) {
        ReportMissingComponent(Object().Name(), "AnimationPlayer");
        return;
    }
    anim->SetClip(idleAnim);
    anim->Play();
}

void Player::OnPointerDown() {
    if (!semi || !Variable::Semi) return;
    firing = true;
    GunHandler* rack = GunHandle();
    if (rack != nullptr && rack->GetCurrentGunIndex() == MINIGUN_INDEX) SwitchMinigunBarrel(true);
}

void Player::OnPointerUp() {
    firing = false;
    GunHandler* rack = GunHandle();
    if (rack != nullptr && rack->GetCurrentGunIndex() == MINIGUN_INDEX) SwitchMinigunBarrel(false);
}

engine::Routine Player::AnimationLength(Clip clip) {
    double seconds = 0.0;
    if (anim != nullptr && clip) {
        if (const engine::AnimationClip* own = anim->GetClip(clip->name)) seconds = own->length;
    }
    co_await engine::WaitSeconds{seconds};
    Idle();
}

void Player::DecreaseAmmo() {
    if (ammo <= MAX_ICONS) {
        auto* icons = Object().GetComponent<Ammo>();
        const size_t slot = static_cast<size_t>(std::max(ammo - 1, 0));
        if (icons == nullptr) {
            ReportMissingComponent(Object().Name(), "Ammo");
        } else if (slot < icons->AmmoList.size()) {
            if (engine::SceneObject* icon = icons->AmmoList[slot].Get()) icon->SetActive(false);
        }
    }
    --ammo;
}

void Player::ClearChamber() {
    auto* icons = Require<Ammo>(Object(), "Ammo");
    if (icons == nullptr) return;
    for (auto& icon : icons->AmmoList) {
        if (engine::SceneObject* i = icon.Get()) i->SetActive(false);
    }
}

void Player::ReloadChamber() {
    auto* icons = Object().GetComponent<Ammo>();
    if (icons == nullptr) {
        ReportMissingComponent(Object().Name(), "Ammo");
    } else {
        const int lit = std::min(chamber, MAX_ICONS);
        for (int k = 0; k < lit && static_cast<size_t>(k) < icons->AmmoList.size(); ++k) {
            if (engine::SceneObject* i = icons->AmmoList[static_cast<size_t>(k)].Get()) {
                i->SetActive(true);
            }
        }
    }
    ammo = chamber;
}

void Player::UpdateChamber() {
    ClearChamber();
    ReloadChamber();
}

void Player::Reload() {
    if (anim != nullptr && reloadAnim) {
        anim->SetClip(reloadAnim);
        anim->Play();
    }
    if (source != nullptr) {
        source->SetClip(reloadAudio);
        source->Play();
    }
    ClearChamber();
    ReloadChamber();
    if (isCrossbow) {
        engine::SceneObject* stick = RequireTagged("Stick");
        if (stick == nullptr) return;
        SetMeshShown(*stick, true);
    }
}

void Player::Update() {
    engine::World& world = GetWorld();
    const float dt = static_cast<float>(world.DeltaTime());
    const float h = world.GetInput().GetAxis("Horizontal");

    engine::SceneObject* holder = RequireObject("GunHolder");
    if (holder == nullptr) return;
    const glm::vec3 vertical(0.0f, 1.0f, 0.0f);
    if (rotateRight) {
        holder->GetTransform().Rotate(vertical, rotationFactor * dt);
    } else if (rotateLeft) {
        holder->GetTransform().Rotate(vertical, -rotationFactor * dt);
    }
    if (h != 0.0f) holder->GetTransform().Rotate(vertical, h * dt * JOYSTICK_DEGREES);

    if (firing) {
        timer += dt;
        if (timer > semiRate) {
            Fire();
            timer = 0.0f;
        }
    }
    if (burstFiring) {
        burstTimer += dt;
        if (burstTimer > burstRate) {
            Fire();
            if (ammo % 5 == 0) burstFiring = false;
            burstTimer = 0.0f;
        }
    }
    if (ammo <= 0) ShowReloadState();

    engine::Log& log = GetLog();
    if (log.Enabled(engine::LogLevel::Debug) && anim != nullptr) {
        const engine::AnimationClip* current = anim->CurrentClip();
        log.Debug(current != nullptr ? current->name : std::string());
    }
}

void Player::DeclareOperations() {
    RegisterOperation("Fire", [this] { Fire(); });
    RegisterOperation("Burst", [this] { Burst(); });
    RegisterOperation("Idle", [this] { Idle(); });
    RegisterOperation("Reload", [this] { Reload(); });
    RegisterOperation("UpdateChamber", [this] { UpdateChamber(); });
}

}  // namespace game
