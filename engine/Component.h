#pragma once
// A component: behaviour attached to a scene object. The world calls its hooks at fixed moments:
//   OnCreate    once, when the object is first active in the hierarchy (creation hook)
//   OnEnable    each time it becomes active and enabled; OnDisable the reverse
//   Start       once, before its first frame step, only while enabled (before-first-frame)
//   Update      every frame while its object is active and it is enabled (frame step)
//   OnGui       every frame after rendering, same condition (interface pass)
//   OnDestroy   when its object is destroyed, at the end of the frame
//   OnCollision when the object's collider starts touching another (physics, after a fixed step)
// Hooks run on the main thread only. Components set their defaults in their constructors and must
// not touch the world there: a scene may be built on another thread.

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;
class World;
struct TypedList;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    /// Copies the settings-bearing state of another component; bookkeeping starts fresh.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(),
          enabled_(other.enabled_),
          hooks_(other.hooks_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *owner_; }
    Transform& GetTransform() const { return owner_->GetTransform(); }
    /// The world of the owner. Valid in every hook.
    World& GetWorld() const;
    Log& GetLog() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }
    bool HasStarted() const { return started_; }

    /// Starts a routine owned by this component. It runs at once up to its first wait. The object
    /// must be active; otherwise nothing starts and an error line is written.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls the operation registered under `operation` after `seconds` of game time.
    void Invoke(std::string_view operation, double seconds);
    void CancelInvoke();
    /// Runs a registered operation now; false (and one error line) when there is none.
    bool CallOperation(std::string_view operation);

    /// A copy of this component for a cloned object; components that may sit in template objects
    /// override it (ClonableComponent does).
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGui() {}
    virtual void OnDestroy() {}
    virtual void OnMessage(const Message& message) { (void)message; }
    /// The object's collider began touching another one; `collision` describes the other side.
    virtual void OnCollision(const Collision& collision) { (void)collision; }

    Ref<Component> GetRef() { return Ref<Component>(weak_from_this(), this); }
    template <class T>
    Ref<T> RefAs() {
        return Ref<T>(weak_from_this(), static_cast<T*>(this));
    }

  protected:
    /// Called once when the component is attached (originals and clones alike): register the
    /// operations that may be called by name here.
    virtual void DeclareOperations() {}
    /// Makes a member operation callable by name (delayed calls, bound presses).
    void RegisterOperation(std::string name, std::function<void()> operation);
    /// Says the frame step has nothing to do until told otherwise (a sound that is not playing):
    /// the frame passes over it without reading it. The step keeps its place in the order.
    void SetUpdateResting(bool resting);

  private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledHookState_ = false;  // whether OnEnable ran last (balances OnDisable)
    bool destroyed_ = false;
    bool updateResting_ = false;
    // Has started a routine or scheduled a call: a component destroyed without either (most of
    // a shot's) skips the walk over the world's lists of them.
    bool scheduled_ = false;
    // The frame hooks its type has (SceneObject::AddComponent knows the type; one attached
    // otherwise is visited for every hook, which costs time but never a call).
    uint8_t hooks_ = ALL_HOOKS;
    // Its type's list in the world it joined (the lists live as long as the world): its end
    // finds the list without hashing the type's name.
    TypedList* typed_ = nullptr;
    uint64_t order_ = 0;  // when it joined its world, among all components
    std::map<std::string, std::function<void()>, std::less<>> operations_;
};

/// Base for components that can be cloned from template objects: copies via the copy constructor.
template <class Derived>
class ClonableComponent : public Component {
  public:
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
