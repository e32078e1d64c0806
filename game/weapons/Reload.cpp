#include "game/weapons/Reload.h"

#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Report.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/HudStates.h"
#include "game/weapons/Player.h"

#include <string>

namespace game {
namespace {

// Sums of frame times drift from a clip's length by rounding alone; the routine's waits allow the
// same, so a cartridge and the stage it ends never fall into different frames.
constexpr double DUE_TOLERANCE = 1e-6;

engine::AudioSource* MainCameraSource() {
    engine::SceneObject* camera = RequireTagged("MainCamera");
    if (camera == nullptr) return nullptr;
    auto* source = Require<engine::AudioSource>(*camera, "AudioSource");
    return source;
}

void ShowMesh(engine::SceneObject* object, bool shown) {
    if (object == nullptr) return;
    if (auto* mesh = object->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(shown);
}

double LengthOf(const engine::AnimationPlayer& anim, const Reload::Clip& clip) {
    if (!clip) return 0.0;
    const engine::AnimationClip* own = anim.GetClip(clip->name);
    return own != nullptr ? own->length : clip->length;
}

void PlayClip(engine::AnimationPlayer& anim, const Reload::Clip& clip) {
    if (!clip) return;
    if (anim.GetClip(clip->name) == nullptr) anim.AddClip(clip);
    anim.Play(clip->name);
}

}  // namespace

engine::AnimationPlayer* Reload::Animation() const {
    auto* anim = Require<engine::AnimationPlayer>(Object(), "AnimationPlayer");
    return anim;
}

void Reload::HideBullets() {
    for (auto& bullet : bullets)
        ShowMesh(bullet.Get(), false);
}

void Reload::Start() {
    if (auto* player = Object().GetComponent<Player>()) {
        ammo = player->GetAmmo();
    } else {
        ReportMissingComponent(Object().Name(), "Player");
    }
    GetLog().Info(std::to_string(ammo));
    HideBullets();
}

void Reload::Update() {
    if (!check) {
        check = true;
        StartRoutine(ReloadRoutine());
    }
    if (!isRevolver) return;
    engine::AnimationPlayer* anim = Animation();
    if (anim == nullptr || !reloading) return;
    if (!anim->IsPlaying(reloading->name) || counter >= ammo) return;
    // The loading stage lasts exactly one clip a round. Each cartridge is due when its clip has
    // played out, counted from the stage's start and not from the last cartridge's frame: frames
    // seldom end on a clip's end, and what each cartridge waited past it would add up until the
    // stage ended before the last one came. A cartridge due in the frame the stage ends still
    // shows, since frame steps run before routines.
    const double each = LengthOf(*anim, reloading);
    counterTime += GetWorld().DeltaTime();
    if (counterTime >= each - DUE_TOLERANCE) {
        if (engine::AudioSource* camera = MainCameraSource();
            camera != nullptr && !camera->IsPlaying()) {
            camera->SetLoop(true);
            camera->SetClip(reloadingAudio);
            camera->Play();
        }
        if (static_cast<size_t>(counter) < bullets.size())
            ShowMesh(bullets[static_cast<size_t>(counter)].Get(), true);
        counterTime -= each;
        ++counter;
        GetLog().Info(std::to_string(counter));
    }
}

engine::Routine Reload::ReloadRoutine() {
    engine::AnimationPlayer* anim = Animation();
    if (anim == nullptr) co_return;
    engine::World& world = GetWorld();

    // Stage 1: start.
    ShowMesh(world.FindWithTag("Shell"), true);
    if (start && !anim->IsPlaying(start->name)) {
        if (engine::AudioSource* camera = MainCameraSource()) camera->SetLoop(false);
        PlayClip(*anim, start);
    }
    co_await engine::WaitSeconds{LengthOf(*anim, start)};

    // Stage 2: one repetition of the loading clip per round.
    if (reloading && !anim->IsPlaying(reloading->name)) PlayClip(*anim, reloading);
    if (!isRevolver) {
        if (engine::AudioSource* camera = MainCameraSource();
            camera != nullptr && !camera->IsPlaying()) {
            camera->SetLoop(true);
            camera->SetClip(reloadingAudio);
            camera->Play();
        }
    }
    co_await engine::WaitSeconds{LengthOf(*anim, reloading) * ammo};

    // Stage 3: finish.
    ShowMesh(world.FindWithTag("Shell"), false);
    PlayClip(*anim, finished);
    if (engine::AudioSource* camera = MainCameraSource()) {
        camera->SetLoop(false);
        camera->SetClip(finishedAudio);
        camera->Play();
    }
    co_await engine::WaitSeconds{LengthOf(*anim, finished)};

    // Stage 4: back to firing.
    PlayClip(*anim, idle);
    check = false;
    ShowFiringState();
    if (isRevolver && !bullets.empty()) {
        HideBullets();
        counter = 0;
    }
    counterTime = 0.0;
    SetEnabled(false);
}

void Reload::OnDisable() {
    // Hidden mid-reload (the gun switched away), the routine is stopped with it; without this the
    // gun would come back believing a reload runs and never give its firing controls back.
    if (!check) return;
    check = false;
    counter = 0;
    counterTime = 0.0;
    HideBullets();
    // The looped loading sound would otherwise go on over whatever gun comes next.
    if (engine::SceneObject* camera = GetWorld().FindWithTag("MainCamera")) {
        auto* source = camera->GetComponent<engine::AudioSource>();
        if (source != nullptr && source->Loop() && source->Clip() == reloadingAudio) {
            source->SetLoop(false);
            source->Stop();
        }
    }
}

void ReloadPress() {
    GunHandler* rack = GunHandler::Find();
    if (rack == nullptr) return;
    Player* player = rack->CurrentPlayer();
    if (player == nullptr) return;
    if (auto* staged = player->Object().GetComponent<Reload>()) {
        player->UpdateChamber();
        staged->SetEnabled(true);
        return;
    }
    ShowFiringState();
    player->Reload();
}

}  // namespace game
