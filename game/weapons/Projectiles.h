#pragma once
// What a shot leaves behind: the spent casing (`shell`), the crossbow's arrow (`arrow`), the
// bullet (`Bullet`) and the marker `Position`. They sit in template objects and are cloned.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

/// A thrown casing: rattles on every collision while casing noise is on, gone `waitTime` seconds
/// after its start.
class shell final : public engine::ClonableComponent<shell> {
  public:
    float waitTime = 2.0f;
    /// Empty: the casing's own audio source (a template's reference would point into the template).
    engine::Ref<engine::AudioSource> myAudioSource;
    std::vector<const engine::AudioClip*> shellsounds;

    void Start() override;
    void OnCollision(const engine::Collision& collision) override;

  protected:
    void DeclareOperations() override;
};

/// A crossbow arrow: thrust along its forward axis while it has a rigid body; on its first hit it
/// sticks into what it hit, shoves it and sends it "Damage".
class arrow final : public engine::ClonableComponent<arrow> {
  public:
    float speed = 100.0f;
    float damage = 50.0f;

    void Update() override;
    void OnCollision(const engine::Collision& collision) override;
};

/// A bullet only says that it came into being.
class Bullet final : public engine::ClonableComponent<Bullet> {
  public:
    void Start() override;
};

/// A marker with no behaviour.
class Position : public engine::ClonableComponent<Position> {};

}  // namespace game
