#include "engine/World.h"

#include "engine/Background.h"
#include "engine/Log.h"
#include "engine/WorldState.h"

#include <algorithm>

namespace engine {

// Scene loading: at the end of the frame, now, or built on a background thread and joined at a
// fixed frame.

bool World::LoadScene(std::string_view name) {
    if (!scenes_.Has(name)) {
        log_.Error("Scene \"" + std::string(name) +
                   "\" cannot be loaded: no scene of that name is registered");
        return false;
    }
    state_->pendingLoad = std::string(name);
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    SceneBuilder builder = scenes_.Find(name);
    if (!builder) {
        log_.Error("Scene \"" + std::string(name) +
                   "\" cannot be loaded: no scene of that name is registered");
        return false;
    }
    auto scene = std::make_unique<Scene>(std::string(name));
    builder(*scene);
    ReplaceScene(std::move(scene));
    return true;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name) {
    SceneBuilder builder = scenes_.Find(name);
    if (!builder) {
        log_.Error("Scene \"" + std::string(name) +
                   "\" cannot be loaded: no scene of that name is registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    op->readyFrame_ = frame_.load() + BACKGROUND_JOIN_FRAMES;
    op->build_ = RunInBackground([builder, sceneName = std::string(name)] {
        auto scene = std::make_unique<Scene>(sceneName);
        builder(*scene);
        return scene;
    });
    state_->backgroundLoads.push_back(op);
    return op;
}

void World::ServiceBackgroundLoads() {
    for (size_t i = 0; i < state_->backgroundLoads.size(); ++i) {
        auto op = state_->backgroundLoads[i];
        if (!op->built_) {
            // A deferred build (no worker threads) is built by the get() below.
            const bool ready = deterministicJoins_ ? frame_.load() >= op->readyFrame_
                                                   : op->build_.wait_for(std::chrono::seconds(0)) !=
                                                         std::future_status::timeout;
            if (!ready) continue;
            op->built_ = op->build_.get();
            op->progress_ = 0.9f;
        }
        if (op->allowActivation_) {
            state_->backgroundLoads.erase(state_->backgroundLoads.begin() +
                                          static_cast<std::ptrdiff_t>(i));
            ReplaceScene(std::move(op->built_));
            op->done_ = true;
            op->progress_ = 1.0f;
            return;  // one scene change per frame
        }
    }
}

void World::ReplaceScene(std::unique_ptr<Scene> scene) {
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : state_->roots) {
        if (!root->survivesLoads_) doomed.push_back(root);
    }
    for (SceneObject* root : doomed)
        Destroy(root);
    FlushDestroyed();
    activeScene_ = scene->Name();
    log_.Info("Scene \"" + activeScene_ + "\" loaded");
    Commit(*scene);
}

void World::Commit(Scene& scene) {
    // Handed over, not shared: the scene lets go of them below.
    const size_t first = state_->objects.size();
    for (auto& object : scene.objects_) {
        object->worldSlot_ = state_->objects.size();
        state_->objects.push_back(std::move(object));
    }
    // Roots join first: the indexes sort by hierarchy position.
    for (SceneObject* root : scene.roots_)
        AddRoot(*root);
    for (size_t i = first; i < state_->objects.size(); ++i)
        RegisterObject(*state_->objects[i]);
    for (Component* c : scene.components_)
        RegisterComponent(*c, false);
    // Hooks run after every object is in place, so lookups made in them see the whole scene.
    // A hook may add a subsystem: the lists are walked by index.
    const size_t told = state_->subsystems.size();
    for (size_t i = 0; i < told; ++i)
        state_->subsystems[i]->CreationBegins(*this);
    for (Component* c : scene.components_) {
        if (c->owner_->activeInHierarchy_) RunCreationHooks(*c);
    }
    for (size_t i = 0; i < state_->subsystems.size(); ++i)
        state_->subsystems[i]->CreationEnds(*this);
    scene.objects_.clear();
    scene.roots_.clear();
    scene.components_.clear();
}

}  // namespace engine
