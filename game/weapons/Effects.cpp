#include "game/weapons/Effects.h"

#include "engine/SpentFront.h"
#include "engine/Subsystem.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace game {

// Every running effect's age, side by side. A hundred effects are alive in a frame of held fire,
// and visiting each as a component (its flags, its object, its own fields, a call) missed the
// cache three times apiece for what is mostly one addition. The ages, and the age at which each
// next needs a look, have arrays of their own: a frame's pass reads two small runs of floats and
// leaves the rest alone until an effect starts to fade or dies.
class EffectClock final : public engine::Subsystem {
  public:
    void Add(TimedEffect& effect) {
        const Running r{&effect, effect.lifeTime, effect.FadeTime()};
        running_.push_back(r);
        ages_.push_back(effect.age);
        looks_.push_back(LookAt(r));
        effect.clock_ = this;
    }
    void Remove(TimedEffect& effect) {
        if (const size_t i = Find(effect); i != NONE) {
            effect.age = ages_[i];
            running_[i].effect = nullptr;
            gone_.push_back(i);
        }
        effect.clock_ = nullptr;
    }
    void StopFading(const TimedEffect& effect) {
        if (const size_t i = Find(effect); i != NONE) {
            running_[i].fadeTime = 0.0f;
            looks_[i] = LookAt(running_[i]);
        }
    }
    float AgeOf(const TimedEffect& effect) const {
        for (size_t i = head_; i < running_.size(); ++i) {
            if (running_[i].effect == &effect) return ages_[i];
        }
        return effect.age;
    }

    // After the frame's updates, in the order the effects started, as their own updates ran.
    void LateFrame(engine::World& world) override {
        if (!gone_.empty()) Compact();
        const auto dt = static_cast<float>(world.DeltaTime());
        const size_t n = ages_.size();
        float* ages = ages_.data();
        const float* looks = looks_.data();
        // Every age moves on first (one sweep the processor does several at a time), then the
        // effects are looked at in runs of eight, of which most hold none that needs a look.
        for (size_t i = head_; i < n; ++i)
            ages[i] += dt;
        constexpr size_t RUN = 8;
        size_t from = head_;
        for (; from + RUN <= n; from += RUN) {
            // Written so that a look at NaN is taken, where the tests below decide as before.
            int due = 0;
            for (size_t k = 0; k < RUN; ++k)
                due |= ages[from + k] < looks[from + k] ? 0 : 1;
            if (due == 0) continue;
            for (size_t i = from; i < from + RUN; ++i) {
                if (!(ages[i] < looks[i])) Look(world, running_[i], ages[i]);
            }
        }
        for (size_t i = from; i < n; ++i) {
            if (!(ages[i] < looks[i])) Look(world, running_[i], ages[i]);
        }
    }

  private:
    struct Running {
        TimedEffect* effect;
        float lifeTime, fadeTime;
    };
    static void Look(engine::World& world, const Running& r, float age) {
        if (age >= r.lifeTime) {
            // Its object goes at the end of the frame, and takes it off the clock then.
            world.Destroy(&r.effect->Object());
            return;
        }
        if (r.fadeTime <= 0.0f || age < r.lifeTime - r.fadeTime) return;
        r.effect->Fade(std::clamp((r.lifeTime - age) / r.fadeTime, 0.0f, 1.0f));
    }
    static constexpr size_t NONE = SIZE_MAX;
    // No later than the age at which the frame's tests first do anything for it (NaN, looked at
    // every frame, where a NaN in its numbers has them fade it every frame).
    static float LookAt(const Running& r) {
        const float fadeFrom = r.fadeTime <= 0.0f ? r.lifeTime : r.lifeTime - r.fadeTime;
        return std::min(fadeFrom, r.lifeTime);
    }
    // What went is mostly the oldest (a hole at the end of its life): those at the front only move
    // the start on; the rest close up from the first of them, mostly near the back (a flash).
    void Compact() {
        std::sort(gone_.begin(), gone_.end());
        size_t g = 0;
        while (g < gone_.size() && gone_[g] == head_) {
            ++head_;
            ++g;
        }
        if (g < gone_.size()) {
            size_t kept = gone_[g];
            for (size_t i = kept; i < running_.size(); ++i) {
                if (running_[i].effect == nullptr) continue;
                running_[kept] = running_[i];
                ages_[kept] = ages_[i];
                looks_[kept] = looks_[i];
                ++kept;
            }
            running_.resize(kept);
            ages_.resize(kept);
            looks_.resize(kept);
        }
        gone_.clear();
        engine::GiveBackSpentFront(head_, running_, ages_, looks_);
    }
    // From both ends at once: what goes is mostly among the oldest (a hole at the end of its
    // life) or the youngest (a muzzle flash a few frames old, the hole a new one covers).
    size_t Find(const TimedEffect& effect) const {
        size_t front = head_, back = running_.size();
        while (front < back) {
            if (running_[front].effect == &effect) return front;
            --back;
            if (running_[back].effect == &effect) return back;
            ++front;
        }
        return NONE;
    }
    std::vector<Running> running_;
    std::vector<float> ages_;   // beside running_, index for index
    std::vector<float> looks_;  // the age at which each needs the frame's tests
    size_t head_ = 0;           // the first running one; those before it have gone
    std::vector<size_t> gone_;  // places taken off since the last frame's pass
};

namespace {
// The first mesh of each object below, as GetComponent finds it, in the order of the objects.
template <class Add>
void GatherMeshes(engine::SceneObject& object, const Add& add) {
    for (const auto& c : object.Components()) {
        if (auto* mesh = engine::As<engine::MeshRenderer>(c.get())) {
            add(engine::Ref<engine::MeshRenderer>(std::weak_ptr<const void>(c), mesh));
            break;
        }
    }
    for (engine::SceneObject* child : object.Children())
        GatherMeshes(*child, add);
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
    firstMesh_.Reset();
    moreMeshes_.clear();
    meshCount_ = 0;
    GatherMeshes(Object(), [this](engine::Ref<engine::MeshRenderer> mesh) {
        if (meshCount_++ == 0) {
            firstMesh_ = std::move(mesh);
        } else {
            moreMeshes_.push_back(std::move(mesh));
        }
    });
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
    if (meshCount_ == 0) return;
    if (auto* m = firstMesh_.Get()) m->tint.a = alpha;
    for (const auto& mesh : moreMeshes_) {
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
