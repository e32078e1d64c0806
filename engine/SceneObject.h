#pragma once
// A scene object: name, tag, active flag, transform, components and ordered children. Objects are
// owned by the world (or, while a scene is being built, by that scene); everyone else holds raw
// pointers for the length of a step or Ref<SceneObject> across frames.

#include "engine/Ref.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class World;
class Scene;

/// The frame hooks a component type has of its own: the world's frame steps and interface passes
/// visit only the components that have them.
inline constexpr uint8_t HOOK_UPDATE = 1;
inline constexpr uint8_t HOOK_GUI = 2;
inline constexpr uint8_t ALL_HOOKS = HOOK_UPDATE | HOOK_GUI;

/// The hooks T overrides (a hook T inherits from a base other than Component counts as its own).
template <class T>
constexpr uint8_t ComponentHooks() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        hooks |= HOOK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) hooks |= HOOK_GUI;
    return hooks;
}

/// `p` as a T, or null. A final T is known by its exact type, one comparison, where a dynamic
/// cast walks the class tree of every candidate it turns down: the frame looks up components
/// and subsystems by type a few dozen times, and those walks were a tenth of the game's own part.
/// The type records are compared by address: every component and subsystem class is linked into
/// the one program (the libraries are static, nothing is loaded later), so each has one record,
/// and the comparison of two records compares their names letter by letter when they differ,
/// which is nearly every time it is asked.
template <class T, class Base>
T* As(Base* p) {
    if constexpr (std::is_final_v<T>) {
        return p != nullptr && &typeid(*p) == &typeid(T) ? static_cast<T*>(p) : nullptr;
    } else {
        return dynamic_cast<T*>(p);
    }
}

/// The tag every object has until it is given one.
inline constexpr std::string_view DEFAULT_TAG = "Untagged";

/// A named message with a number ("Damage", 10), sent to an object's components.
struct Message {
    std::string_view name;
    float number = 0.0f;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this object and all its parents are active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs creation hooks of components that have not had them; deactivation stops
    /// the routines of the subtree's components.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    /// Moves this object under `parent` (null: to the root), at the end of its children.
    /// With `keepWorldPose` the world position and rotation stay as they were.
    void SetParent(SceneObject* parent, bool keepWorldPose = false);
    /// The first direct child of that name, active or not.
    SceneObject* FindChild(std::string_view name) const;
    /// Depth-first search below this object, active or not.
    SceneObject* FindDescendant(std::string_view name) const;
    /// Index among its parent's children (or among the roots).
    int SiblingIndex() const;

    /// Creates a component of type T on this object. Outside a scene build the creation hook runs
    /// at once when the object is active in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        SetHooks(*raw, ComponentHooks<T>());
        Attach(std::move(component));
        return raw;
    }
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    /// The first component of type T on this object or below it (depth-first), active or not.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const SceneObject* child : children_) {
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    /// Sends the message to every component of this object.
    void SendMessage(const Message& message);
    /// Sends the message to this object and then to each parent up to the root.
    void SendMessageUpwards(const Message& message);

    /// The world the object lives in; null while its scene is still being built.
    World* GetWorld() const { return world_; }
    /// True once Destroy() was called on it or a parent; it goes at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }
    bool SurvivesSceneLoads() const;

    Ref<SceneObject> GetRef() { return Ref<SceneObject>(weak_from_this(), this); }

  private:
    friend class World;
    friend class Scene;
    void Attach(std::shared_ptr<Component> component);
    static void SetHooks(Component& component, uint8_t hooks);
    void RefreshActive(bool parentActive);
    void CollectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed);
    // Sibling lists (children, roots) give each member a place number that rises along the list.
    static void AppendSibling(std::vector<SceneObject*>& list, SceneObject& object);
    static void RemoveSibling(std::vector<SceneObject*>& list, SceneObject& object);
    static std::vector<SceneObject*>::const_iterator FindSibling(
        const std::vector<SceneObject*>& list, const SceneObject& object);

    // What every frame reads of hundreds of objects comes first, within a cache line or two
    // (whether it is active, its world, its place and pose); names and lists after.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool survivesLoads_ = false;
    World* world_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    // Rises along its sibling list, with gaps where siblings left. Indexes would have to be
    // renumbered behind every object that leaves: a shot's objects leave the roots from the
    // middle, and renumbering the younger ones wrote to some two hundred objects a shot.
    int siblingPlace_ = 0;
    size_t worldSlot_ = SIZE_MAX;  // place in the world's list of objects, while in it
    std::vector<SceneObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = std::string(DEFAULT_TAG);
};

inline glm::vec3 Transform::Position() const {
    return owner_->Parent() == nullptr ? localPosition_ : ParentedPosition();
}

inline glm::quat Transform::Rotation() const {
    return owner_->Parent() == nullptr ? localRotation_ : ParentedRotation();
}

}  // namespace engine
