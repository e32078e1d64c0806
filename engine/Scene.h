#pragma once
// Scenes are built in code. A builder fills a Scene (a staging area that owns its objects and is
// not yet part of any world); the world then takes the objects over and runs their creation hooks.
// Because staging touches no world, a scene can be built on a background thread.

#include "engine/AsyncOperation.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// Creates an object in this scene, under `parent` (which must belong to this scene) or at the
    /// root. Active by default.
    SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    /// Finds an object built so far by name (depth-first from the roots), active or not.
    SceneObject* Find(std::string_view name) const;
    size_t ObjectCount() const { return objects_.size(); }
    const std::vector<SceneObject*>& Roots() const { return roots_; }

  private:
    friend class World;
    friend class SceneObject;
    void NoteComponent(Component& component) { components_.push_back(&component); }

    std::string name_;
    std::vector<std::shared_ptr<SceneObject>> objects_;  // creation order
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order
};

using SceneBuilder = std::function<void(Scene&)>;

/// Scene builders by name. Content registers them at start; lookups are locked for background use.
class SceneRegistry {
  public:
    void Register(std::string name, SceneBuilder builder);
    bool Has(std::string_view name) const;
    /// A copy of the builder, or an empty function.
    SceneBuilder Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
};

/// A scene being loaded in the background. The scene is built off the main thread; it takes over
/// at the start of a frame once it is ready and activation is allowed.
class SceneLoadOperation : public AsyncOperation {
  public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& SceneName() const { return sceneName_; }

    /// While false, the built scene is held before activation.
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    bool AllowSceneActivation() const { return allowActivation_; }
    /// True once the scene has taken over.
    bool IsDone() const override { return done_; }
    /// 0 while building, 0.9 when built and held, 1 once done.
    float Progress() const override { return progress_; }

  private:
    friend class World;
    std::string sceneName_;
    bool allowActivation_ = true;
    bool done_ = false;
    float progress_ = 0.0f;
    int64_t readyFrame_ = 0;
    std::future<std::unique_ptr<Scene>> build_;
    std::unique_ptr<Scene> built_;
};

/// An object tree kept out of any world and cloned into it (World::Instantiate).
class TemplateObject {
  public:
    explicit TemplateObject(std::string name);
    /// The template's root; build the tree under it with Scene-style Create through Store().
    SceneObject* Root() const { return root_; }
    Scene& Store() { return *store_; }

  private:
    std::shared_ptr<Scene> store_;
    SceneObject* root_ = nullptr;
};

}  // namespace engine
