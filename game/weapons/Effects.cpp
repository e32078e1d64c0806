#include "game/weapons/Effects.h"

#include "engine/Subsystem.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <memory>

namespace game {

// Every running effect's age, side by side. A hundred effects are alive in a frame of held fire,
// and visiting each as a component (its flags, its object, its own fields, a call) missed the
// cache three times apiece for what is mostly one addition.
class EffectClock final : public engine::Subsystem {
  public:
    void Add(TimedEffect& effect) {
        running_.push_back({&effect, effect.age, effect.lifeTime, effect.FadeTime()});
        effect.clock_ = this;
    }
    void Remove(TimedEffect& effect) {
        if (Running* r = Find(effect)) {
            effect.age = r->age;
            r->effect = nullptr;
            removed_ = true;
        }
        effect.clock_ = nullptr;
    }
    void StopFading(const TimedEffect& effect) {
        if (Running* r = Find(effect)) r->fadeTime = 0.0f;
    }
    float AgeOf(const TimedEffect& effect) const {
        for (const Running& r : running_) {
            if (r.effect == &effect) return r.age;
        }
        return effect.age;
    }

    // After the frame's updates, in the order the effects started, as their own updates ran.
    void LateFrame(engine::World& world) override {
        if (removed_) {
            std::erase_if(running_, [](const Running& r) { return r.effect == nullptr; });
            removed_ = false;
        }
        const auto dt = static_cast<float>(world.DeltaTime());
        for (Running& r : running_) {
            r.age += dt;
            if (r.age >= r.lifeTime) {
                // Its object goes at the end of the frame, and takes it off the clock then.
                world.Destroy(&r.effect->Object());
                continue;
            }
            if (r.fadeTime <= 0.0f || r.age < r.lifeTime - r.fadeTime) continue;
            r.effect->Fade(std::clamp((r.lifeTime - r.age) / r.fadeTime, 0.0f, 1.0f));
        }
    }

  private:
    struct Running {
        TimedEffect* effect;
        float age, lifeTime, fadeTime;
    };
    // From both ends at once: what goes is mostly among the oldest (a hole at the end of its
    // life) or the youngest (a muzzle flash a few frames old, the hole a new one covers).
    Running* Find(const TimedEffect& effect) {
        size_t front = 0, back = running_.size();
        while (front < back) {
            if (running_[front].effect == &effect) return &running_[front];
            --back;
            if (running_[back].effect == &effect) return &running_[back];
            ++front;
        }
        return nullptr;
    }
    std::vector<Running> running_;
    bool removed_ = false;
};

namespace {
// The first mesh of each object below, as GetComponent finds it.
void GatherMeshes(engine::SceneObject& object,
                  std::vector<engine::Ref<engine::MeshRenderer>>& out) {
    for (const auto& c : object.Components()) {
        if (engine::As<engine::MeshRenderer>(c.get()) != nullptr) {
            out.emplace_back(std::static_pointer_cast<engine::MeshRenderer>(c));
            break;
        }
    }
    for (engine::SceneObject* child : object.Children())
        GatherMeshes(*child, out);
}
}  // namespace

TimedEffect::TimedEffect(const TimedEffect& other)
    : ClonableComponent<TimedEffect>(other),
      lifeTime(other.lifeTime),
      fadeTime(other.fadeTime),
      age(other.Age()) {}

float TimedEffect::Age() const {
    return clock_ != nullptr ? clock_->AgeOf(*this) : age;
}

void TimedEffect::Start() {
    meshes_.clear();
    GatherMeshes(Object(), meshes_);
    engine::World& world = GetWorld();
    auto* clock = world.GetSubsystem<EffectClock>();
    if (clock == nullptr) {
        auto made = std::make_unique<EffectClock>();
        clock = made.get();
        world.AddSubsystem(std::move(made));
    }
    clock->Add(*this);
}

void TimedEffect::OnEnable() {
    // Switched back on after its start; before it, Start begins the clock.
    if (HasStarted() && clock_ == nullptr) {
        if (auto* clock = GetWorld().GetSubsystem<EffectClock>()) clock->Add(*this);
    }
}

void TimedEffect::OnDisable() {
    if (clock_ != nullptr) clock_->Remove(*this);
}

void TimedEffect::OnDestroy() {
    if (clock_ != nullptr) clock_->Remove(*this);
}

void TimedEffect::StopFading() {
    fadeStopped_ = true;
    if (clock_ != nullptr) clock_->StopFading(*this);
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
