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

class EffectClock;

/// Destroys its object `lifeTime` seconds after its start; over the last `fadeTime` seconds the
/// meshes below it fade out. Both are read when it starts. Its age advances once a frame after the
/// frame's updates, while it is enabled on an active object.
class TimedEffect final : public engine::ClonableComponent<TimedEffect> {
  public:
    float lifeTime = 1.0f;
    float fadeTime = 0.0f;

    TimedEffect() = default;
    TimedEffect(const TimedEffect& other);

    float Age() const;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Its meshes are hidden for good (a newer crack covers them): it keeps its lifetime but
    /// fades nothing, which no one would see.
    void StopFading();

  private:
    friend class EffectClock;
    void Fade(float alpha);
    float FadeTime() const { return fadeStopped_ ? 0.0f : fadeTime; }

    // Held by the clock while it runs, and written back when it stops.
    float age = 0.0f;
    EffectClock* clock_ = nullptr;
    bool fadeStopped_ = false;
    // The meshes below the object, gathered at its start, so that fading looks up no component.
    // Most effects have one, kept here: only a second and more take a list (and an allocation).
    engine::Ref<engine::MeshRenderer> firstMesh_;
    std::vector<engine::Ref<engine::MeshRenderer>> moreMeshes_;
    size_t meshCount_ = 0;
};

/// Moves its object along its forward axis at `speed`; destroyed after `range` units.
class BulletFlight final : public engine::ClonableComponent<BulletFlight> {
  public:
    float speed = 60.0f;
    float range = 40.0f;

    void Update() override;

  private:
    float travelled = 0.0f;
};

}  // namespace game
