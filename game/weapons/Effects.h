#pragma once
// Lifetimes for the objects a shot leaves, so that an hour of fire does not grow the scene: an
// effect that ends after a while (fading out over its last moments), and a bullet that flies
// straight on and is gone once it has passed the camera.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace game {

/// Destroys its object `lifeTime` seconds after its start; over the last `fadeTime` seconds the
/// meshes below it fade out.
class TimedEffect : public engine::ClonableComponent<TimedEffect> {
  public:
    float lifeTime = 1.0f;
    float fadeTime = 0.0f;

    float Age() const { return age; }
    void Update() override;

  private:
    [[gnu::noinline]] void Gather();
    [[gnu::noinline]] void Fade(float alpha);

    float age = 0.0f;
    // The meshes below the object, gathered in its first frame (while the shot that made it
    // allocates anyway) so that fading looks up no component; a clone gathers its own.
    std::vector<engine::Ref<engine::MeshRenderer>> meshes_;
    const engine::SceneObject* gatheredFor_ = nullptr;
};

/// Moves its object along its forward axis at `speed`; destroyed after `range` units.
class BulletFlight : public engine::ClonableComponent<BulletFlight> {
  public:
    float speed = 60.0f;
    float range = 40.0f;

    void Update() override;

  private:
    float travelled = 0.0f;
};

}  // namespace game
