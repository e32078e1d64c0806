/*
 * Builds object trees inside a Scene and keeps named builders for them. A Scene owns its objects
 * through objects_, while roots_ and the parent and child links are plain pointers into it. The
 * registry locks each call, as lookups may come from a background thread.
 */
#include "engine/Scene.h"

#include "engine/SceneObject.h"

namespace engine {

SceneObject* Scene::Create(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    raw->scene_ = this;
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        raw->parent_ = parent;
        SceneObject::AppendSibling(parent->children_, *raw);
        // The flag is copied at creation, so an object made under an inactive parent starts
        // inactive in the hierarchy.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        SceneObject::AppendSibling(roots_, *raw);
    }
    return raw;
}

// Searches a root's whole tree before the next root, so with duplicate names the earlier tree
// wins.
SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject* root : roots_) {
        if (root->Name() == name) return root;
        if (SceneObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    std::lock_guard lock(mutex_);
    builders_[std::move(name)] = std::move(builder);
}

bool SceneRegistry::Has(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return builders_.find(name) != builders_.end();
}

// Returning a copy lets the caller run the builder after the lock is released.
SceneBuilder SceneRegistry::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = builders_.find(name);
    return it == builders_.end() ? SceneBuilder{} : it->second;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_)
        names.push_back(name);
    return names;
}

// The private scene owns the tree, and copies of the template share it.
TemplateObject::TemplateObject(std::string name) : store_(std::make_shared<Scene>("template")) {
    root_ = store_->Create(std::move(name));
}

}  // namespace engine
