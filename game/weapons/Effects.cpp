#include "game/weapons/Effects.h"

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <functional>

namespace game {

void TimedEffect::Update() {
    engine::World& world = GetWorld();
    age += static_cast<float>(world.DeltaTime());
    if (age >= lifeTime) {
        world.Destroy(&Object());
        return;
    }
    if (fadeTime <= 0.0f || age < lifeTime - fadeTime) return;
    const float alpha = std::clamp((lifeTime - age) / fadeTime, 0.0f, 1.0f);
    std::function<void(engine::SceneObject&)> fade = [&](engine::SceneObject& o) {
        if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) mesh->tint.a = alpha;
        for (engine::SceneObject* child : o.Children())
            fade(*child);
    };
    fade(Object());
}

void BulletFlight::Update() {
    engine::World& world = GetWorld();
    const float step = speed * static_cast<float>(world.DeltaTime());
    GetTransform().Translate(glm::vec3(0.0f, 0.0f, step));
    travelled += step;
    if (travelled >= range) world.Destroy(&Object());
}

}  // namespace game
