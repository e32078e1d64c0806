#include "engine/SceneObject.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <algorithm>
#include <limits>

namespace engine {

SceneObject::SceneObject(std::string name) : transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string name) {
    if (world_ != nullptr) {
        world_->Reindex(*this, name_, std::move(name), tag_, tag_);
    } else {
        name_ = std::move(name);
    }
}

void SceneObject::SetTag(std::string tag) {
    if (world_ != nullptr) {
        world_->Reindex(*this, name_, name_, tag_, std::move(tag));
    } else {
        tag_ = std::move(tag);
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void SceneObject::RefreshActive(bool parentActive) {
    // Flags of the whole subtree change first, hooks run after: a creation hook that looks up a
    // child by name then finds it active.
    std::vector<SceneObject*> changed;
    CollectActiveChanges(parentActive, changed);
    if (world_ != nullptr && !changed.empty()) world_->OnActiveChanged(changed);
}

void SceneObject::CollectActiveChanges(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (SceneObject* child : children_)
        child->CollectActiveChanges(now, changed);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    // Refuse cycles: a parent may not sit below this object.
    for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;
    }
    const glm::vec3 worldPosition = transform_.Position();
    const glm::quat worldRotation = transform_.Rotation();
    // The subtree moves in hierarchy order, so it leaves the lookup indexes and comes back.
    if (world_ != nullptr) world_->UnindexSubtree(*this);
    if (parent_ != nullptr) {
        RemoveSibling(parent_->children_, *this);
    } else if (world_ != nullptr) {
        world_->RemoveRoot(*this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        AppendSibling(parent_->children_, *this);
    } else if (world_ != nullptr) {
        world_->AddRoot(*this);
    }
    if (world_ != nullptr) world_->IndexSubtree(*this);
    if (keepWorldPose) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }
    transform_.Reparented();
    RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->name_ == name) return child;
        if (SceneObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void SceneObject::AppendSibling(std::vector<SceneObject*>& list, SceneObject& object) {
    if (!list.empty() && list.back()->siblingPlace_ == std::numeric_limits<int>::max()) {
        // Numbers run out after two thousand million appends: close the gaps.
        int place = 0;
        for (SceneObject* sibling : list)
            sibling->siblingPlace_ = place++;
    }
    object.siblingPlace_ = list.empty() ? 0 : list.back()->siblingPlace_ + 1;
    list.push_back(&object);
}

std::vector<SceneObject*>::const_iterator SceneObject::FindSibling(
    const std::vector<SceneObject*>& list, const SceneObject& object) {
    // Places rise strictly along a list (only AppendSibling adds to one), so the search finds
    // the object wherever it is in the list.
    auto at = std::lower_bound(
        list.begin(), list.end(), object.siblingPlace_,
        [](const SceneObject* sibling, int place) { return sibling->siblingPlace_ < place; });
    return at != list.end() && *at == &object ? at : list.end();
}

void SceneObject::RemoveSibling(std::vector<SceneObject*>& list, SceneObject& object) {
    // What goes is mostly the oldest or the youngest of a list (a hole at the end of its life, a
    // flash): those need no search through the places of the others.
    if (list.empty()) return;
    if (list.front() == &object) {
        list.erase(list.begin());
        return;
    }
    if (list.back() == &object) {
        list.pop_back();
        return;
    }
    auto at = FindSibling(list, object);
    if (at != list.end()) list.erase(at);
}

int SceneObject::SiblingIndex() const {
    const std::vector<SceneObject*>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (world_ != nullptr) {
        list = &world_->Roots();
    } else if (scene_ != nullptr) {
        list = &scene_->Roots();
    }
    if (list == nullptr) return 0;
    auto at = FindSibling(*list, *this);
    return at == list->end() ? 0 : static_cast<int>(at - list->begin());
}

bool SceneObject::SurvivesSceneLoads() const {
    const SceneObject* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    return root->survivesLoads_;
}

void SceneObject::SetHooks(Component& component, uint8_t hooks) {
    component.hooks_ = hooks;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    Component& attached = *component;
    attached.owner_ = this;
    attached.DeclareOperations();
    components_.push_back(std::move(component));
    if (world_ != nullptr) {
        world_->RegisterComponent(attached);
    } else if (scene_ != nullptr) {
        scene_->NoteComponent(attached);
    }
}

void SceneObject::SendMessage(const Message& message) {
    // Copy: a handler may add components.
    auto components = components_;
    for (auto& c : components) {
        if (!c->destroyed_) c->OnMessage(message);
    }
}

void SceneObject::SendMessageUpwards(const Message& message) {
    for (SceneObject* o = this; o != nullptr; o = o->parent_)
        o->SendMessage(message);
}

}  // namespace engine
