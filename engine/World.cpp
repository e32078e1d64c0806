#include "engine/World.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SettingsStore.h"
#include "engine/SpentFront.h"
#include "engine/WorldState.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
void AddCompensated(double& sum, double& carry, double value) {
    const double y = value - carry;
    const double t = sum + y;
    carry = (t - sum) - y;
    sum = t;
}
}  // namespace

namespace {
World* currentWorld = nullptr;
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

// The component's entry in the list of frame steps, found by its order without reading the
// others; the list's end when it has none.
std::vector<Updater>::iterator FindUpdater(std::vector<Updater>& list, const Component* c,
                                           uint64_t order) {
    const auto at = std::lower_bound(list.begin(), list.end(), order,
                                     [](const Updater& u, uint64_t o) { return u.order < o; });
    return at != list.end() && at->component == c ? at : list.end();
}

// Takes the component off its type's list, which holds them in the order they joined: the
// oldest (a hole at the end of its life) is at the front and only moves the start on, the
// youngest (a flash) at the back, and the search between reads a handful of them by their order,
// not the hundred holes before the one going.
template <class OrderOf>
void RemoveTyped(TypedList& list, const Component* c, OrderOf orderOf) {
    std::vector<Component*>& items = list.items;
    if (list.head >= items.size()) return;
    if (items[list.head] == c) {
        items[list.head++] = nullptr;
        GiveBackSpentFront(list.head, items);
        return;
    }
    if (items.back() == c) {
        items.pop_back();
        return;
    }
    const auto from = items.begin() + static_cast<std::ptrdiff_t>(list.head);
    const auto at = std::lower_bound(
        from, items.end(), orderOf(c),
        [&orderOf](const Component* e, uint64_t order) { return orderOf(e) < order; });
    if (at != items.end() && *at == c) items.erase(at);
}
}  // namespace

World::World(Platform& platform, Log& log, uint64_t seed)
    : platform_(platform),
      log_(log),
      random_(seed),
      settings_(std::make_unique<SettingsStore>()),
      state_(std::make_unique<WorldState>()) {
    assert(currentWorld == nullptr && "one world per process");
    currentWorld = this;
    log_.SetFrameSource([this] { return frame_.load(); });
}

World::~World() {
    // Background builds hold no world state; wait for them so no thread outlives us.
    for (auto& op : state_->backgroundLoads) {
        if (op->build_.valid()) op->build_.wait();
    }
    for (auto& record : state_->routines) {
        if (record.handle) record.handle.destroy();
    }
    state_->routines.clear();
    state_->calls.clear();
    state_->callsHead = 0;
    // Objects go first, while the subsystems and loads their components may still reach are
    // alive; members would otherwise die in reverse declaration order, subsystems before objects.
    state_->pendingDestroy.clear();
    state_->objects.clear();
    state_->backgroundLoads.clear();
    state_->subsystems.clear();
    log_.SetFrameSource({});
    if (currentWorld == this) currentWorld = nullptr;
}

World& World::Current() {
    assert(currentWorld != nullptr);
    return *currentWorld;
}

bool World::HasCurrent() {
    return currentWorld != nullptr;
}

void World::SetSettings(std::unique_ptr<SettingsStore> settings) {
    settings_ = std::move(settings);
}

void World::SetInputFeeder(std::function<void(Input&)> feeder) {
    state_->inputFeeder = std::move(feeder);
}

void World::AddFrameStartHook(std::function<void()> hook) {
    state_->frameStartHooks.push_back(std::move(hook));
}

void World::AddOverlayPainter(std::function<void(DrawList&)> painter) {
    state_->overlayPainters.push_back(std::move(painter));
}

const DrawList& World::LastDrawList() const {
    return state_->drawList;
}

void World::KeepDrawList(bool keep) {
    state_->keepDrawList = keep;
}

void World::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
    state_->subsystems.push_back(std::move(subsystem));
}

size_t World::SubsystemCount() const {
    return state_->subsystems.size();
}

Subsystem* World::SubsystemAt(size_t index) const {
    return state_->subsystems[index].get();
}

// --- objects -----------------------------------------------------------------------------------

const std::vector<SceneObject*>& World::Roots() const {
    return state_->roots;
}

size_t World::ObjectCount() const {
    return state_->objects.size();
}

void World::AddRoot(SceneObject& object) {
    SceneObject::AppendSibling(state_->roots, object);
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    raw->worldSlot_ = state_->objects.size();
    state_->objects.push_back(std::move(object));
    // In place first: the indexes sort by hierarchy position.
    if (parent != nullptr) {
        raw->parent_ = parent;
        SceneObject::AppendSibling(parent->children_, *raw);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        AddRoot(*raw);
    }
    RegisterObject(*raw);
    return raw;
}

void World::RegisterObject(SceneObject& object) {
    object.world_ = this;
    object.scene_ = nullptr;
    InsertOrdered(state_->byName[object.name_], object);
    if (object.tag_ != DEFAULT_TAG) InsertOrdered(state_->byTag[object.tag_], object);
}

void World::RegisterComponent(Component& component, bool runHooks) {
    state_->unstarted.push_back(&component);
    state_->startsDue = true;
    component.order_ = state_->registered++;
    TypedList*& typed = state_->byTypeRecord[&typeid(component)];
    if (typed == nullptr) typed = &state_->byType[std::type_index(typeid(component))];
    component.typed_ = typed;
    component.typed_->items.push_back(&component);
    if (runHooks && component.owner_->activeInHierarchy_) RunCreationHooks(component);
}

void World::RunCreationHooks(Component& component) {
    if (component.destroyed_) return;
    if (!component.created_) {
        component.created_ = true;
        component.OnCreate();
    }
    if (component.enabled_ && component.owner_->activeInHierarchy_ &&
        !component.enabledHookState_ && !component.destroyed_) {
        component.enabledHookState_ = true;
        component.OnEnable();
    }
}

void World::OnActiveChanged(const std::vector<SceneObject*>& changed) {
    state_->startsDue = true;
    state_->startsRecheck = true;
    for (SceneObject* object : changed) {
        // Copy: hooks may add components.
        auto components = object->components_;
        for (auto& c : components) {
            if (c->destroyed_) continue;
            if (object->activeInHierarchy_) {
                RunCreationHooks(*c);
            } else {
                if (c->enabledHookState_) {
                    c->enabledHookState_ = false;
                    c->OnDisable();
                }
                StopRoutinesOf(*c);
            }
        }
        for (auto& s : state_->subsystems)
            s->ActiveChanged(*object);
    }
}

void World::OnEnabledChanged(Component& component) {
    if (component.destroyed_) return;
    if (component.enabled_) {
        state_->startsDue = true;
        state_->startsRecheck = true;
        if (component.owner_->activeInHierarchy_) RunCreationHooks(component);
    } else if (component.enabledHookState_) {
        component.enabledHookState_ = false;
        component.OnDisable();
    }
}

void World::SetUpdateResting(Component& component, bool resting) {
    component.updateResting_ = resting;
    // Not on the list until its start; it joins it with the component's word then.
    if (!component.started_ || component.destroyed_ || (component.hooks_ & HOOK_UPDATE) == 0)
        return;
    std::vector<Updater>& list = state_->updating;
    const auto at = FindUpdater(list, &component, component.order_);
    if (at != list.end()) at->resting = resting;
}

void World::RemoveRoot(SceneObject& object) {
    SceneObject::RemoveSibling(state_->roots, object);
}

void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->destroyPending_) return;
    // The whole subtree goes with it, so its children must already read as going.
    MarkGoing(*object);
    state_->pendingDestroy.push_back(object);
}

void World::MarkGoing(SceneObject& object) {
    object.destroyPending_ = true;
    for (SceneObject* child : object.children_)
        MarkGoing(*child);
}

void World::DestroyComponent(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    if (std::find(state_->pendingComponentDestroy.begin(), state_->pendingComponentDestroy.end(),
                  component) != state_->pendingComponentDestroy.end()) {
        return;
    }
    component->SetEnabled(false);
    state_->pendingComponentDestroy.push_back(component);
}

void World::FlushDestroyedComponents() {
    std::vector<Component*> batch;
    batch.swap(state_->pendingComponentDestroy);
    for (Component* c : batch) {
        // Its object may have gone first, taking the component with it.
        if (c->destroyed_) continue;
        if (c->created_) c->OnDestroy();
        c->destroyed_ = true;
        StopRoutinesOf(*c);
        CancelCallsOf(*c);
        for (size_t i = 0; i < state_->subsystems.size(); ++i)
            state_->subsystems[i]->ComponentDestroyed(*c);
        if (auto* typed = c->typed_)
            RemoveTyped(*typed, c, [](const Component* e) { return e->order_; });
        std::erase(state_->unstarted, c);
        state_->startsChecked = 0;  // places moved
        std::erase_if(state_->updating, [c](const Updater& u) { return u.component == c; });
        std::erase(state_->drawing, c);
        auto& owned = c->owner_->components_;
        std::erase_if(owned, [c](const std::shared_ptr<Component>& p) { return p.get() == c; });
    }
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (object == nullptr) return;
    SceneObject* root = object;
    while (root->parent_ != nullptr)
        root = root->parent_;
    root->survivesLoads_ = true;
}

SceneObject* World::Instantiate(const TemplateObject& templ, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
    std::unique_ptr<Scene> own;
    Scene* staging = state_->staging.get();
    if (state_->stagingBusy) {
        own = std::make_unique<Scene>("clone");
        staging = own.get();
    } else if (staging == nullptr) {
        state_->staging = std::make_unique<Scene>("clone");
        staging = state_->staging.get();
    }
    const bool kept = staging == state_->staging.get();
    if (kept) state_->stagingBusy = true;
    SceneObject* root = CloneInto(*staging, *templ.Root(), nullptr);
    root->name_ += "(Clone)";
    root->transform_.SetLocalPosition(position);
    root->transform_.SetLocalRotation(rotation);
    Commit(*staging);
    if (kept) state_->stagingBusy = false;
    if (parent != nullptr) root->SetParent(parent, true);
    return root;
}

SceneObject* World::CloneInto(Scene& staging, const SceneObject& source, SceneObject* parent) {
    SceneObject* copy = staging.Create(source.Name(), parent);
    copy->tag_ = source.tag_;
    copy->activeSelf_ = source.activeSelf_;
    copy->activeInHierarchy_ =
        source.activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
    copy->transform_.CopyFrom(source.transform_);
    copy->components_.reserve(source.components_.size());
    for (const auto& component : source.components_) {
        std::shared_ptr<Component> c = component->Clone();
        if (!c) {
            log_.Error("A component of \"" + source.Name() + "\" cannot be cloned");
            continue;
        }
        copy->Attach(std::move(c));
    }
    copy->children_.reserve(source.children_.size());
    for (const SceneObject* child : source.children_)
        CloneInto(staging, *child, copy);
    return copy;
}

// --- frame -------------------------------------------------------------------------------------

void World::Step(double realSeconds) {
    inStep_ = true;
    unscaledDeltaTime_ = realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    // Compensated sums: a run of N fixed frames reads N * dt, not N * dt plus drift, so that
    // reports and timers land where a person reading "3.9 seconds" expects.
    AddCompensated(time_, timeCarry_, deltaTime_);
    AddCompensated(realTime_, realTimeCarry_, realSeconds);

    // 1 input (platform and replay)
    input_.BeginFrame();
    if (state_->inputFeeder) state_->inputFeeder(input_);
    // 2 SDK notifications and background scene hand-over
    for (auto& hook : state_->frameStartHooks)
        hook();
    ServiceBackgroundLoads();
    // 3 subsystems' FrameStart. Index loops: a subsystem may be added on first use from inside
    // another one's hook.
    for (size_t i = 0; i < state_->subsystems.size(); ++i)
        state_->subsystems[i]->FrameStart(*this);

    // 4 physics in fixed steps of 1/50 s
    fixedAccumulator_ += deltaTime_;
    int fixedSteps = 0;
    while (fixedAccumulator_ >= FIXED_STEP - TIME_EPSILON &&
           fixedSteps < MAX_FIXED_STEPS_PER_FRAME) {
        for (size_t i = 0; i < state_->subsystems.size(); ++i)
            state_->subsystems[i]->FixedStep(*this, FIXED_STEP);
        fixedAccumulator_ -= FIXED_STEP;
        ++fixedSteps;
    }
    if (fixedSteps == MAX_FIXED_STEPS_PER_FRAME)
        fixedAccumulator_ = 0.0;  // no spiral after a stall

    // 5 Start of components that lack it
    RunStarts();
    // 6 Update of active, enabled components, creation order
    RunUpdates();
    // 7 due routines, then delayed calls
    RunRoutines();
    RunDelayedCalls();
    // 8 subsystems' LateFrame
    for (size_t i = 0; i < state_->subsystems.size(); ++i)
        state_->subsystems[i]->LateFrame(*this);
    // 9 deferred destruction, scene load
    FlushDestroyedComponents();
    FlushDestroyed();
    if (!state_->pendingLoad.empty()) {
        const std::string name = std::move(state_->pendingLoad);
        state_->pendingLoad.clear();
        LoadSceneNow(name);
    }
    // 10 render: the frame's draw list, handed to the platform
    if (state_->keepDrawList || platform_.DrawsFrames()) {
        BuildDrawList(*this, state_->overlayPainters, state_->drawList);
        platform_.Render(state_->drawList, log_);
    }
    // 11 interface pass (OnGui)
    RunGui();
    frame_.fetch_add(1);
    inStep_ = false;
}

// Components made during a pass wait for the next frame's: each pass walks the list as it was.
void World::RunStarts() {
    if (!state_->startsDue) return;
    state_->startsDue = false;  // set again by whatever this frame's starts enable or add
    // Nothing switched on since the last pass: only what joined since can be ready (a shot's
    // objects), not the components that wait for good (the hidden guns' parts).
    const size_t from =
        state_->startsRecheck ? 0 : std::min(state_->startsChecked, state_->unstarted.size());
    state_->startsRecheck = false;
    std::vector<Component*>& unstarted = state_->unstarted;
    const size_t n = unstarted.size();
    size_t started = 0;
    // The frame passes hold started components only, in the order they joined: the hidden guns'
    // parts, waiting for good, would otherwise be passed over every frame.
    auto join = []<class Entry>(std::vector<Entry>& list, Component& c, Entry entry) {
        if (list.empty() || Member(list.back())->order_ < c.order_) {
            list.push_back(entry);  // a newcomer: the common case
            return;
        }
        const auto at = std::upper_bound(
            list.begin(), list.end(), c.order_,
            [](uint64_t order, const Entry& e) { return order < Member(e)->order_; });
        list.insert(at, entry);
    };
    for (size_t i = from; i < n; ++i) {
        Component* c = unstarted[i];
        if (c->destroyed_ || c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        // An object destroyed in its creation hook never gets its first frame.
        if (c->owner_->destroyPending_) continue;
        c->started_ = true;
        ++started;
        if ((c->hooks_ & HOOK_UPDATE) != 0)
            join(state_->updating, *c, Updater{c, c->order_, c->updateResting_});
        if ((c->hooks_ & HOOK_GUI) != 0) join(state_->drawing, *c, c);
        c->Start();
    }
    // Only the part walked can hold started ones; what the starts added stays behind it.
    if (started > 0) {
        unstarted.erase(std::remove_if(unstarted.begin() + static_cast<std::ptrdiff_t>(from),
                                       unstarted.begin() + static_cast<std::ptrdiff_t>(n),
                                       [](Component* c) { return c->started_; }),
                        unstarted.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // A start that switched something on (startsRecheck again) has the next pass look at all.
    state_->startsChecked = n - started;
}

void World::RunUpdates() {
    const size_t n = state_->updating.size();
    for (size_t i = 0; i < n; ++i) {
        // A resting one is passed over on the list's word, without a look at the component.
        if (state_->updating[i].resting) continue;
        Component* c = state_->updating[i].component;
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        c->Update();
    }
}

void World::RunGui() {
    const size_t n = state_->drawing.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = state_->drawing[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        c->OnGui();
    }
}

// --- destruction -------------------------------------------------------------------------------

namespace {
// A search whose steps the processor need not guess: almost every component asked about is not
// there, and a guessing search takes a wrong turn at every other step.
bool SortedHas(const std::vector<Component*>& sorted, const Component* c) {
    if (sorted.empty()) return false;
    Component* const* base = sorted.data();
    for (size_t n = sorted.size(); n > 1;) {
        const size_t half = n / 2;
        base = base[half] <= c ? base + half : base;
        n -= half;
    }
    return *base == c;
}
}  // namespace

void World::FlushDestroyed() {
    // The lists' storage is kept from frame to frame (a hook that loads a scene may come back
    // here, and then makes its own).
    std::vector<SceneObject*> batch = std::move(state_->destroyBatch);
    std::vector<SceneObject*> doomed = std::move(state_->doomed);
    std::vector<Component*> dead = std::move(state_->doomedComponents);
    while (!state_->pendingDestroy.empty()) {
        batch.clear();
        batch.swap(state_->pendingDestroy);
        doomed.clear();
        for (SceneObject* o : batch) {
            // A child whose parent is in the same batch goes with the parent.
            bool underDoomedParent = false;
            for (SceneObject* p = o->parent_; p != nullptr; p = p->parent_) {
                if (p->destroyPending_ && std::find(batch.begin(), batch.end(), p) != batch.end()) {
                    underDoomedParent = true;
                }
            }
            if (!underDoomedParent) CollectSubtree(*o, doomed);
        }
        // Hooks first (they may destroy more), then unhook from every list, then free.
        for (SceneObject* o : doomed) {
            o->destroyPending_ = true;
            for (auto& c : o->components_) {
                if (c->destroyed_) continue;
                if (c->enabledHookState_) {
                    c->enabledHookState_ = false;
                    c->OnDisable();
                }
                if (c->created_) c->OnDestroy();
            }
        }
        // Only the frame's lists that hold one of them are swept.
        bool unstarted = false, drawing = false;
        size_t updating = 0;
        dead.clear();
        for (SceneObject* o : doomed) {
            for (auto& c : o->components_) {
                dead.push_back(c.get());
                unstarted |= !c->started_;
                if (c->started_ && (c->hooks_ & HOOK_UPDATE) != 0) ++updating;
                drawing |= c->started_ && (c->hooks_ & HOOK_GUI) != 0;
                c->destroyed_ = true;
                StopRoutinesOf(*c);
                CancelCallsOf(*c);
                for (auto& s : state_->subsystems)
                    s->ComponentDestroyed(*c);
                if (auto* typed = c->typed_)
                    RemoveTyped(*typed, c.get(), [](const Component* e) { return e->order_; });
            }
        }
        UnindexAll(doomed);
        // Asked of the list's own pointers, not of the components: a frame's lists hold a few
        // hundred components spread over the heap, and only a handful of them are going.
        std::sort(dead.begin(), dead.end());
        auto gone = [&dead](Component* c) { return SortedHas(dead, c); };
        if (unstarted) {
            std::erase_if(state_->unstarted, gone);
            state_->startsChecked = 0;  // places moved
        }
        // A shot's few leave the steps' list one by one, found by their order (they are mostly
        // its youngest); a scene's thousands in one sweep.
        constexpr size_t ONE_BY_ONE = 8;
        if (updating > ONE_BY_ONE) {
            std::erase_if(state_->updating,
                          [&gone](const Updater& u) { return gone(u.component); });
        } else if (updating > 0) {
            std::vector<Updater>& list = state_->updating;
            for (Component* c : dead) {
                if (!c->started_ || (c->hooks_ & HOOK_UPDATE) == 0) continue;
                const auto at = FindUpdater(list, c, c->order_);
                if (at != list.end()) list.erase(at);
            }
        }
        if (drawing) std::erase_if(state_->drawing, gone);
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            DestroyNow(**it);
    }
    batch.clear();
    doomed.clear();
    dead.clear();
    state_->destroyBatch = std::move(batch);
    state_->doomed = std::move(doomed);
    state_->doomedComponents = std::move(dead);
}

void World::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* child : object.children_)
        CollectSubtree(*child, out);
}

void World::DestroyNow(SceneObject& object) {
    if (object.parent_ != nullptr) {
        SceneObject::RemoveSibling(object.parent_->children_, object);
        object.parent_ = nullptr;
    } else {
        RemoveRoot(object);
    }
    const size_t index = object.worldSlot_;
    if (index >= state_->objects.size() || state_->objects[index].get() != &object) return;
    object.worldSlot_ = SIZE_MAX;
    if (index + 1 != state_->objects.size()) {
        state_->objects[index] = std::move(state_->objects.back());
        state_->objects[index]->worldSlot_ = index;
    }
    state_->objects.pop_back();  // frees the object unless a Ref-holding step still locks it
}

}  // namespace engine
