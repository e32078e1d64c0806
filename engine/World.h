#pragma once
// The world: every live scene object, the frame loop, time, routines, delayed calls, scenes and
// the indexes behind lookups. One world per process; game code reaches it through Current().
//
// Frame order (Step):
//   1 input (platform and replay)       2 SDK notifications and background scene hand-over
//   3 subsystems' FrameStart            4 physics in fixed steps of 1/50 s
//   5 Start of components that lack it  6 Update of active, enabled components, creation order
//   7 due routines, then delayed calls  8 subsystems' LateFrame
//   9 deferred destruction, scene load  10 render                11 interface pass (OnGui)
//
// Lookups by name or tag find active objects only, first in hierarchy order; they are indexed, so
// they cost the same with ten objects or a hundred thousand. Each name's and tag's list is kept
// sorted in hierarchy order (every object knows its sibling index), so the answer is the first
// active entry rather than the least of a scan.

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Subsystem.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Log;
class Platform;
class SettingsStore;
struct DrawList;
struct RoutineRecord;
struct WorldState;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class World {
  public:
    static constexpr double FIXED_STEP = 1.0 / 50.0;

    World(Platform& platform, Log& log, uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The process's world. Game statics use it; it exists while a World object lives.
    static World& Current();
    static bool HasCurrent();

    // --- objects -------------------------------------------------------------------------------
    /// Creates a live object (active) under `parent` or at the root of the active scene.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys the object and its subtree at the end of the frame.
    void Destroy(SceneObject* object);
    /// Switches the component off now and removes it from its object at the end of the frame.
    void DestroyComponent(Component* component);
    /// Clones a template's tree into the world at a world position and rotation.
    SceneObject* Instantiate(const TemplateObject& templ, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);
    /// Marks a root object (and so its subtree) to survive scene loads.
    void DontDestroyOnLoad(SceneObject* object);

    // --- lookups -------------------------------------------------------------------------------
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// The first active, enabled component of exactly type T, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : ComponentsOfType(typeid(T))) {
            if (!c->destroyed_ && c->IsActiveAndEnabled()) return static_cast<T*>(c);
        }
        return nullptr;
    }
    /// Every live component of exactly type T on an active object, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : ComponentsOfType(typeid(T))) {
            if (!c->destroyed_ && c->owner_->ActiveInHierarchy())
                found.push_back(static_cast<T*>(c));
        }
        return found;
    }
    /// Calls `visit` with every live component of exactly type T on an active object, in
    /// creation order, as FindObjectsOfType lists them, without making the list; `visit` must not
    /// add or remove components of that type.
    template <class T, class F>
    void ForEachObjectOfType(F&& visit) const {
        for (Component* c : ComponentsOfType(typeid(T))) {
            if (!c->destroyed_ && c->owner_->ActiveInHierarchy()) visit(static_cast<T*>(c));
        }
    }
    /// The first active object with the tag, in hierarchy order, that `accept` takes, or null.
    template <class F>
    SceneObject* FindWithTag(std::string_view tag, F&& accept) const {
        std::vector<SceneObject*> untagged;
        if (const std::vector<SceneObject*>* tagged = TaggedObjects(tag, untagged)) {
            for (SceneObject* o : *tagged) {
                if (o->ActiveInHierarchy() && accept(*o)) return o;
            }
        }
        return nullptr;
    }
    const std::vector<SceneObject*>& Roots() const;
    size_t ObjectCount() const;
    /// True when `a` comes before `b` in hierarchy order (depth-first from the roots).
    bool HierarchyBefore(const SceneObject& a, const SceneObject& b) const;

    // --- frame and time ------------------------------------------------------------------------
    /// Runs one frame that took `realSeconds` of real time.
    void Step(double realSeconds);
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
    /// Scaled duration of the current frame (the frame time).
    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game time: the sum of frame times.
    double Time() const { return time_; }
    /// Real time: the sum of real frame durations.
    double RealTime() const { return realTime_; }
    /// The number of the frame being run (0 for the first); after it, the next one's number.
    int64_t FrameCount() const { return frame_.load(); }
    /// Writes so far to poses the physics watches (Transform::WatchForBody).
    uint64_t WatchedPoseWrites() const { return watchedPoseWrites_; }
    void CountWatchedPoseWrite() { ++watchedPoseWrites_; }

    // --- scenes --------------------------------------------------------------------------------
    SceneRegistry& Scenes() { return scenes_; }
    /// Replaces the scene at the end of this frame. False, with one error line, for an unknown
    /// name.
    bool LoadScene(std::string_view name);
    /// Replaces the scene now (start-up, tests). False for an unknown name.
    bool LoadSceneNow(std::string_view name);
    /// Builds the scene on a background thread; empty, with one error line, for an unknown name.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    /// Frames after LoadSceneAsync at which the build is joined; a fixed number keeps headless
    /// runs repeatable. With deterministic joins off, a finished build is taken at once instead.
    void SetDeterministicJoins(bool on) { deterministicJoins_ = on; }
    static constexpr int64_t BACKGROUND_JOIN_FRAMES = 3;

    // --- routines and delayed calls ------------------------------------------------------------
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    size_t RoutineCount() const;
    void ScheduleCall(Component& owner, std::string operation, double seconds);
    void CancelCallsOf(const Component& owner);

    // --- services ------------------------------------------------------------------------------
    Platform& GetPlatform() { return platform_; }
    Log& GetLog() { return log_; }
    Random& GetRandom() { return random_; }
    Input& GetInput() { return input_; }
    SettingsStore& Settings() { return *settings_; }
    void SetSettings(std::unique_ptr<SettingsStore> settings);

    /// Called at step 1 of every frame, after the input has been cleared (replay, platform events).
    void SetInputFeeder(std::function<void(Input&)> feeder);
    /// Called at step 2 of every frame (SDK notification delivery).
    void AddFrameStartHook(std::function<void()> hook);
    /// Called at step 10 of every frame with the frame's draw list, after the scene and the
    /// interface are in it: a layer that owns an overlay (the test ads) adds it. In the order
    /// added.
    void AddOverlayPainter(std::function<void(DrawList&)> painter);
    /// What the last frame handed the platform to draw (empty before the first frame).
    const DrawList& LastDrawList() const;
    /// Whether each frame builds its draw list even when the platform draws nothing (the state
    /// dump's drawn section, a replay's wait for a control on screen and tests read it). On by
    /// default; a run that reads nothing of it, such as a headless run without a replay or a dump,
    /// turns it off and saves the frame's largest cost.
    void KeepDrawList(bool keep);
    void AddSubsystem(std::unique_ptr<Subsystem> subsystem);
    template <class T>
    T* GetSubsystem() const {
        for (size_t i = 0, n = SubsystemCount(); i < n; ++i) {
            if (auto* t = As<T>(SubsystemAt(i))) return t;
        }
        return nullptr;
    }

  private:
    friend class SceneObject;
    friend class Component;

    void RegisterObject(SceneObject& object);
    void RegisterComponent(Component& component, bool runHooks = true);
    void Reindex(SceneObject& object, const std::string& oldName, std::string newName,
                 const std::string& oldTag, std::string newTag);
    void OnActiveChanged(const std::vector<SceneObject*>& changed);
    void OnEnabledChanged(Component& component);
    void SetUpdateResting(Component& component, bool resting);
    void RunCreationHooks(Component& component);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    // The name and tag indexes: lists sorted in hierarchy order.
    void InsertOrdered(std::vector<SceneObject*>& list, SceneObject& object);
    void EraseOrdered(std::vector<SceneObject*>& list, SceneObject& object);
    void IndexSubtree(SceneObject& root);
    void UnindexSubtree(SceneObject& root);
    void UnindexAll(const std::vector<SceneObject*>& doomed);

    void Commit(Scene& scene);
    void ReplaceScene(std::unique_ptr<Scene> scene);
    void ServiceBackgroundLoads();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunDelayedCalls();
    void RunGui();
    void ResumeRoutine(size_t index);
    bool RoutineReady(const RoutineRecord& record) const;
    void ArmWait(RoutineRecord& record);
    void FlushDestroyed();
    void MarkGoing(SceneObject& object);
    static void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
    SceneObject* CloneInto(Scene& staging, const SceneObject& source, SceneObject* parent);
    void FlushDestroyedComponents();
    void DestroyNow(SceneObject& object);
    SceneObject* FirstActive(const std::vector<SceneObject*>* candidates) const;
    /// The live components of exactly this type, in the order they joined (empty when none).
    std::span<Component* const> ComponentsOfType(const std::type_info& type) const;
    // The objects with the tag in hierarchy order; those with the default tag, which has no
    // index, are gathered into `untagged`.
    const std::vector<SceneObject*>* TaggedObjects(std::string_view tag,
                                                   std::vector<SceneObject*>& untagged) const;
    size_t SubsystemCount() const;
    Subsystem* SubsystemAt(size_t index) const;

    Platform& platform_;
    Log& log_;
    Random random_;
    Input input_;
    std::unique_ptr<SettingsStore> settings_;
    SceneRegistry scenes_;
    std::string activeScene_;

    // Objects, indexes, routines, loads and hooks (engine/WorldState.h).
    std::unique_ptr<WorldState> state_;
    bool deterministicJoins_ = true;

    double timeScale_ = 1.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double realTime_ = 0.0;
    double timeCarry_ = 0.0;
    double realTimeCarry_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::atomic<int64_t> frame_{0};
    uint64_t watchedPoseWrites_ = 0;
    bool inStep_ = false;
};

}  // namespace engine
