#pragma once
// The world's private containers, shared by the files the world is split into (World.cpp keeps
// objects and runs the frame, WorldIndex.cpp the lookups, WorldScheduler.cpp routines and delayed
// calls, WorldScenes.cpp scene loading). Not for game code: reach the world through World.h.

#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Game time closer than this to a due time counts as reaching it (sums of frame times round).
inline constexpr double TIME_EPSILON = 1e-9;

struct RoutineRecord {
    uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
};

struct DelayedCall {
    Component* owner = nullptr;
    std::string operation;
    double due = 0.0;
    int64_t frame = 0;
    bool cancelled = false;
};

/// A type's components in the order they joined, from `head` on: those before it have gone.
/// The oldest go first (a hole at the end of its life), and the start then only moves on, where
/// closing the list up moved the hundred holes behind it.
struct TypedList {
    std::vector<Component*> items;
    size_t head = 0;
    std::span<Component* const> Live() const { return {items.data() + head, items.size() - head}; }
};

struct Updater {
    Component* component;
    uint64_t order;  // the component's, so that the list is searched without reading them
    bool resting;
};
inline Component* Member(const Updater& u) {
    return u.component;
}
inline Component* Member(Component* c) {
    return c;
}

struct WorldState {
    using NameIndex =
        std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>>;

    // Objects and components.
    std::vector<std::shared_ptr<SceneObject>> objects;
    std::vector<SceneObject*> roots;
    // The components each pass of the frame visits, in creation order: those not started yet
    // (every component, until its first frame), those with a frame step, those with an
    // interface pass.
    std::vector<Component*> unstarted;
    // Whether any of them may have become ready to start since the last pass (one was added,
    // enabled, or had its object switched on): most frames none has, and the pass over the
    // ones that wait for good (the hidden guns' parts) is skipped.
    bool startsDue = true;
    // The front of the list the last pass looked at: those wait until an object or component is
    // switched on (`startsRecheck`), and a pass due only to new components begins behind them.
    size_t startsChecked = 0;
    bool startsRecheck = false;
    // Started components with a frame step or an interface pass, in the order they joined; those
    // with a step say beside them whether it rests (Component::SetUpdateResting).
    std::vector<Updater> updating;
    std::vector<Component*> drawing;
    uint64_t registered = 0;  // components ever joined, for their order
    std::unordered_map<std::type_index, TypedList> byType;
    // The same lists by the address of the type's record: a type_index hashes the type's whole
    // mangled name, and every component a shot makes asked it once.
    std::unordered_map<const std::type_info*, TypedList*> byTypeRecord;
    std::vector<SceneObject*> pendingDestroy;
    // The scene a clone is made in before it joins the world, kept for its lists' storage (a
    // shot makes five clones); one made in a clone's creation hooks gets a scene of its own.
    std::unique_ptr<Scene> staging;
    bool stagingBusy = false;
    // Storage FlushDestroyed keeps between frames.
    std::vector<SceneObject*> destroyBatch;
    std::vector<SceneObject*> doomed;
    std::vector<Component*> doomedComponents;  // sorted, for sweeping the frame's lists
    std::vector<Component*> pendingComponentDestroy;
    bool componentsDirty = false;

    // The name and tag indexes: lists sorted in hierarchy order.
    NameIndex byName;
    NameIndex byTag;
    // The lists last found for a name or tag, by where the asking text sits (a frame's scripts
    // ask for "Canvas" and "GameObject" by the same words every frame): found again with one
    // comparison, without hashing the name. A list never moves once made (the index keeps its
    // nodes, and keeps a name's list, empty, once its objects have gone).
    struct RecentKey {
        static constexpr size_t MAX = 30;
        const void* index = nullptr;  // the index the list is in
        uint8_t size = 0;
        char text[MAX] = {};
        const std::vector<SceneObject*>* list = nullptr;
    };
    static constexpr unsigned RECENT_KEY_BITS = 6;
    static constexpr size_t RECENT_KEYS = size_t{1} << RECENT_KEY_BITS;
    std::array<RecentKey, RECENT_KEYS> recentKeys{};

    // Routines and delayed calls.
    std::vector<RoutineRecord> routines;
    uint64_t nextRoutineId = 1;
    std::vector<DelayedCall> calls;
    // Those before this place have gone: calls mostly come due in the order they were made, and
    // the list's front then only moves on, where closing it up moved every call behind it.
    size_t callsHead = 0;
    // The earliest due time among them (cancelled ones included, until the next walk sweeps
    // them out); infinity when there are none.
    double firstCallDue = std::numeric_limits<double>::infinity();

    // Scenes.
    std::vector<std::shared_ptr<SceneLoadOperation>> backgroundLoads;
    std::string pendingLoad;

    // Hooks and services.
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    std::vector<std::function<void()>> frameStartHooks;
    std::function<void(Input&)> inputFeeder;
    std::vector<OverlayPainter> overlayPainters;
    DrawList drawList;
    bool keepDrawList = true;
};

}  // namespace engine
