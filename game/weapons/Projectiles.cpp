#include "game/weapons/Projectiles.h"

#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

void shell::DeclareOperations() {
    RegisterOperation("DestroyShell", [this] { GetWorld().Destroy(&Object()); });
}

namespace {
// A casing can land before its first frame (physics runs first), so the source is looked up at
// whichever comes first.
engine::AudioSource* SourceOf(engine::Component& owner, engine::Ref<engine::AudioSource>& field) {
    if (field.IsEmpty()) {
        if (auto* own = owner.Object().GetComponent<engine::AudioSource>()) {
            field = own->RefAs<engine::AudioSource>();
        }
    }
    return field.Get();
}
}  // namespace

void shell::Start() {
    SourceOf(*this, myAudioSource);
    Invoke("DestroyShell", static_cast<double>(waitTime));
}

void shell::OnCollision(const engine::Collision& collision) {
    (void)collision;
    if (!GameStatus::ShellNoise) return;
    engine::AudioSource* source = SourceOf(*this, myAudioSource);
    if (source == nullptr) {
        ReportMissingComponent(Object().Name(), "AudioSource");
        return;
    }
    if (shellsounds.empty()) {
        ReportMissingComponent(Object().Name(), "casing sound");
        return;
    }
    const int pick = GetWorld().GetRandom().RangeInt(0, static_cast<int>(shellsounds.size()));
    source->SetClip(shellsounds[static_cast<size_t>(pick)]);
    source->Play();
}

void arrow::Update() {
    auto* body = Object().GetComponent<engine::RigidBody>();
    if (body == nullptr || !body->Enabled()) return;
    body->AddRelativeForce(glm::vec3(0.0f, 0.0f, speed));
}

void arrow::OnCollision(const engine::Collision& collision) {
    if (collision.contacts.empty() || collision.object == nullptr) return;
    const glm::vec3 forward = GetTransform().Forward();
    const glm::vec3 contact = collision.contacts.front().point;
    Object().SetParent(collision.object, true);
    GetTransform().SetPosition(contact);
    if (collision.object->Tag() == "MainCamera") {
        // In the screen's glass the bolt is seen from the player's side: its point towards
        // them, its shaft leaning back into the scene a little along the way it came, instead
        // of lying across the glass at the slant it was fired at.
        const glm::vec3 towardsPlayer = -collision.object->GetTransform().Forward();
        const glm::vec3 leaning = glm::normalize(towardsPlayer * 0.8f + forward * 0.2f);
        GetTransform().SetRotation(
            glm::quatLookAtLH(leaning, collision.object->GetTransform().Up()));
    }
    if (auto* hitBody = collision.object->GetComponent<engine::RigidBody>()) {
        hitBody->AddForceAtPosition(forward * 100.0f, contact);
    }
    collision.object->SendMessageUpwards(engine::Message{"Damage", damage});
    if (auto* own = Object().GetComponent<engine::RigidBody>(); own != nullptr && own->Enabled()) {
        GetWorld().DestroyComponent(own);
    }
}

void Bullet::Start() {
    GetLog().Info("Called");
}

}  // namespace game
