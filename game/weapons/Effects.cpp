#include "game/weapons/Effects.h"

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <functional>

namespace game {

void TimedEffect::Gather() {
    gatheredFor_ = &Object();
    meshes_.clear();
    std::function<void(engine::SceneObject&)> gather = [&](engine::SceneObject& o) {
        for (const auto& c : o.Components()) {
            if (auto mesh = std::dynamic_pointer_cast<engine::MeshRenderer>(c)) {
                meshes_.emplace_back(mesh);
                break;  // the first, as GetComponent finds it
            }
        }
        for (engine::SceneObject* child : o.Children())
            gather(*child);
    };
    gather(Object());
}

void TimedEffect::Update() {
    // A hundred of these run every frame of held fire: the gathering (once per object) and the
    // fading (its last moments) stay out of line, so that the frame's call is a few instructions.
    if (gatheredFor_ != &Object()) Gather();
    engine::World& world = GetWorld();
    age += static_cast<float>(world.DeltaTime());
    if (age >= lifeTime) {
        world.Destroy(&Object());
        return;
    }
    if (fadeTime <= 0.0f || age < lifeTime - fadeTime) return;
    Fade(std::clamp((lifeTime - age) / fadeTime, 0.0f, 1.0f));
}

void TimedEffect::Fade(float alpha) {
    for (const auto& mesh : meshes_) {
        if (auto* m = mesh.Get()) m->tint.a = alpha;
    }
}

void BulletFlight::Update() {
    engine::World& world = GetWorld();
    const float step = speed * static_cast<float>(world.DeltaTime());
    GetTransform().Translate(glm::vec3(0.0f, 0.0f, step));
    travelled += step;
    if (travelled >= range) world.Destroy(&Object());
}

}  // namespace game
