#include "engine/World.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SettingsStore.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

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
constexpr double TIME_EPSILON = 1e-9;
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
}  // namespace

World::World(Platform& platform, Log& log, uint64_t seed)
    : platform_(platform),
      log_(log),
      random_(seed),
      settings_(std::make_unique<SettingsStore>()),
      drawList_(std::make_unique<DrawList>()) {
    assert(currentWorld == nullptr && "one world per process");
    currentWorld = this;
    log_.SetFrameSource([this] { return frame_.load(); });
}

World::~World() {
    // Background builds hold no world state; wait for them so no thread outlives us.
    for (auto& op : backgroundLoads_) {
        if (op->build_.valid()) op->build_.wait();
    }
    for (auto& record : routines_) {
        if (record.handle) record.handle.destroy();
    }
    routines_.clear();
    calls_.clear();
    // Objects go first, while the subsystems and loads their components may still reach are
    // alive; members would otherwise die in reverse declaration order, subsystems before objects.
    pendingDestroy_.clear();
    objects_.clear();
    backgroundLoads_.clear();
    subsystems_.clear();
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

// --- objects -----------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    objectSlots_[raw] = objects_.size();
    objects_.push_back(std::move(object));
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
    InsertOrdered(byName_[object.name_], object);
    InsertOrdered(byTag_[object.tag_], object);
}

void World::InsertOrdered(std::vector<SceneObject*>& list, SceneObject& object) {
    // New objects mostly land last in hierarchy order; check the end before searching.
    if (list.empty() || HierarchyBefore(*list.back(), object)) {
        list.push_back(&object);
        return;
    }
    auto at = std::upper_bound(
        list.begin(), list.end(), &object,
        [this](const SceneObject* a, const SceneObject* b) { return HierarchyBefore(*a, *b); });
    list.insert(at, &object);
}

void World::EraseOrdered(std::vector<SceneObject*>& list, SceneObject& object) {
    auto at = std::lower_bound(
        list.begin(), list.end(), &object,
        [this](const SceneObject* a, const SceneObject* b) { return HierarchyBefore(*a, *b); });
    if (at == list.end() || *at != &object) at = std::find(list.begin(), list.end(), &object);
    if (at != list.end()) list.erase(at);
}

void World::IndexSubtree(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        InsertOrdered(byName_[o->name_], *o);
        InsertOrdered(byTag_[o->tag_], *o);
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void World::UnindexSubtree(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        EraseOrdered(byName_[o->name_], *o);
        EraseOrdered(byTag_[o->tag_], *o);
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void World::UnindexAll(const std::vector<SceneObject*>& doomed) {
    constexpr size_t ONE_BY_ONE = 16;
    if (doomed.size() < ONE_BY_ONE) {
        for (SceneObject* o : doomed) {
            EraseOrdered(byName_[o->name_], *o);
            EraseOrdered(byTag_[o->tag_], *o);
        }
        return;
    }
    // A scene change takes thousands at once: one pass over each list they sit in, not one
    // erase (and shift) per object.
    std::unordered_set<SceneObject*> gone(doomed.begin(), doomed.end());
    auto isGone = [&gone](SceneObject* o) { return gone.count(o) != 0; };
    auto sweep = [&isGone](auto& index, std::string_view key) {
        auto it = index.find(key);
        if (it != index.end()) std::erase_if(it->second, isGone);
    };
    std::unordered_set<std::string_view> names;
    std::unordered_set<std::string_view> tags;
    for (SceneObject* o : doomed) {
        if (names.insert(o->name_).second) sweep(byName_, std::string_view(o->name_));
        if (tags.insert(o->tag_).second) sweep(byTag_, std::string_view(o->tag_));
    }
}

void World::RegisterComponent(Component& component, bool runHooks) {
    components_.push_back(&component);
    byType_[std::type_index(typeid(component))].push_back(&component);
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

void World::Reindex(SceneObject& object, const std::string& oldName, std::string newName,
                    const std::string& oldTag, std::string newTag) {
    if (oldName != newName) {
        EraseOrdered(byName_[oldName], object);
        object.name_ = std::move(newName);
        InsertOrdered(byName_[object.name_], object);
    }
    if (oldTag != newTag) {
        EraseOrdered(byTag_[oldTag], object);
        object.tag_ = std::move(newTag);
        InsertOrdered(byTag_[object.tag_], object);
    }
}

void World::OnActiveChanged(const std::vector<SceneObject*>& changed) {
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
        for (auto& s : subsystems_)
            s->ActiveChanged(*object);
    }
}

void World::OnEnabledChanged(Component& component) {
    if (component.destroyed_) return;
    if (component.enabled_) {
        if (component.owner_->activeInHierarchy_) RunCreationHooks(component);
    } else if (component.enabledHookState_) {
        component.enabledHookState_ = false;
        component.OnDisable();
    }
}

void World::RemoveRoot(SceneObject& object) {
    SceneObject::RemoveSibling(roots_, object);
}

void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->destroyPending_) return;
    // The whole subtree goes with it, so its children must already read as going.
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
    pendingDestroy_.push_back(object);
}

void World::DestroyComponent(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), component) !=
        pendingComponentDestroy_.end()) {
        return;
    }
    component->SetEnabled(false);
    pendingComponentDestroy_.push_back(component);
}

void World::FlushDestroyedComponents() {
    std::vector<Component*> batch;
    batch.swap(pendingComponentDestroy_);
    for (Component* c : batch) {
        // Its object may have gone first, taking the component with it.
        if (c->destroyed_) continue;
        if (c->created_) c->OnDestroy();
        c->destroyed_ = true;
        StopRoutinesOf(*c);
        CancelCallsOf(*c);
        for (size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->ComponentDestroyed(*c);
        auto& typed = byType_[std::type_index(typeid(*c))];
        auto found = std::find(typed.begin(), typed.end(), c);
        if (found != typed.end()) typed.erase(found);
        std::erase(components_, c);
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
    Scene staging("clone");
    std::function<SceneObject*(const SceneObject&, SceneObject*)> clone =
        [&](const SceneObject& source, SceneObject* cloneParent) {
            SceneObject* copy = staging.Create(source.Name(), cloneParent);
            copy->tag_ = source.tag_;
            copy->activeSelf_ = source.activeSelf_;
            copy->activeInHierarchy_ =
                source.activeSelf_ && (cloneParent == nullptr || cloneParent->activeInHierarchy_);
            copy->transform_.CopyFrom(source.transform_);
            for (const auto& component : source.components_) {
                std::shared_ptr<Component> c = component->Clone();
                if (!c) {
                    log_.Error("A component of \"" + source.Name() + "\" cannot be cloned");
                    continue;
                }
                copy->Attach(std::move(c));
            }
            for (const SceneObject* child : source.children_)
                clone(*child, copy);
            return copy;
        };
    SceneObject* root = clone(*templ.Root(), nullptr);
    root->name_ += "(Clone)";
    root->transform_.SetLocalPosition(position);
    root->transform_.SetLocalRotation(rotation);
    Commit(staging);
    if (parent != nullptr) root->SetParent(parent, true);
    return root;
}

// --- lookups -----------------------------------------------------------------------------------

bool World::HierarchyBefore(const SceneObject& a, const SceneObject& b) const {
    // Depth-first order: bring both to the same depth (an ancestor comes first), then climb to
    // the two siblings under a common parent and compare their places.
    auto depth = [](const SceneObject* o) {
        int d = 0;
        for (; o->parent_ != nullptr; o = o->parent_)
            ++d;
        return d;
    };
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    int dx = depth(x);
    int dy = depth(y);
    for (; dx > dy; --dx)
        x = x->parent_;
    for (; dy > dx; --dy)
        y = y->parent_;
    if (x == y) return depth(&a) < depth(&b);
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->siblingIndex_ < y->siblingIndex_;
}

SceneObject* World::FirstActive(const std::vector<SceneObject*>* candidates) const {
    if (candidates == nullptr) return nullptr;
    for (SceneObject* o : *candidates) {
        if (o->activeInHierarchy_) return o;
    }
    return nullptr;
}

SceneObject* World::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return FirstActive(it == byName_.end() ? nullptr : &it->second);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    return FirstActive(it == byTag_.end() ? nullptr : &it->second);
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return found;
    for (SceneObject* o : it->second) {
        if (o->activeInHierarchy_) found.push_back(o);
    }
    return found;
}

// --- scenes ------------------------------------------------------------------------------------

bool World::LoadScene(std::string_view name) {
    if (!scenes_.Has(name)) {
        log_.Error("Scene \"" + std::string(name) +
                   "\" cannot be loaded: no scene of that name is registered");
        return false;
    }
    pendingLoad_ = std::string(name);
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
    op->build_ = std::async(std::launch::async, [builder, sceneName = std::string(name)] {
        auto scene = std::make_unique<Scene>(sceneName);
        builder(*scene);
        return scene;
    });
    backgroundLoads_.push_back(op);
    return op;
}

void World::ServiceBackgroundLoads() {
    for (size_t i = 0; i < backgroundLoads_.size(); ++i) {
        auto op = backgroundLoads_[i];
        if (!op->built_) {
            const bool ready = deterministicJoins_ ? frame_.load() >= op->readyFrame_
                                                   : op->build_.wait_for(std::chrono::seconds(0)) ==
                                                         std::future_status::ready;
            if (!ready) continue;
            op->built_ = op->build_.get();
            op->progress_ = 0.9f;
        }
        if (op->allowActivation_) {
            backgroundLoads_.erase(backgroundLoads_.begin() + static_cast<std::ptrdiff_t>(i));
            ReplaceScene(std::move(op->built_));
            op->done_ = true;
            op->progress_ = 1.0f;
            return;  // one scene change per frame
        }
    }
}

void World::ReplaceScene(std::unique_ptr<Scene> scene) {
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : roots_) {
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
    for (auto& object : scene.objects_) {
        SceneObject* raw = object.get();
        objectSlots_[raw] = objects_.size();
        objects_.push_back(object);
    }
    // Roots join first: the indexes sort by hierarchy position.
    for (SceneObject* root : scene.roots_)
        AddRoot(*root);
    for (auto& object : scene.objects_)
        RegisterObject(*object);
    for (Component* c : scene.components_)
        RegisterComponent(*c, false);
    // Hooks run after every object is in place, so lookups made in them see the whole scene.
    for (Component* c : scene.components_) {
        if (c->owner_->activeInHierarchy_) RunCreationHooks(*c);
    }
    scene.objects_.clear();
    scene.roots_.clear();
    scene.components_.clear();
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

    input_.BeginFrame();
    if (inputFeeder_) inputFeeder_(input_);
    for (auto& hook : frameStartHooks_)
        hook();
    ServiceBackgroundLoads();
    // Index loops: a subsystem may be added on first use from inside another one's hook.
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->FrameStart(*this);

    fixedAccumulator_ += deltaTime_;
    int fixedSteps = 0;
    while (fixedAccumulator_ >= FIXED_STEP - TIME_EPSILON &&
           fixedSteps < MAX_FIXED_STEPS_PER_FRAME) {
        for (size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->FixedStep(*this, FIXED_STEP);
        fixedAccumulator_ -= FIXED_STEP;
        ++fixedSteps;
    }
    if (fixedSteps == MAX_FIXED_STEPS_PER_FRAME)
        fixedAccumulator_ = 0.0;  // no spiral after a stall

    RunStarts();
    RunUpdates();
    RunRoutines();
    RunDelayedCalls();
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->LateFrame(*this);
    FlushDestroyedComponents();
    FlushDestroyed();
    if (!pendingLoad_.empty()) {
        const std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        LoadSceneNow(name);
    }
    BuildDrawList(*this, overlayPainters_, *drawList_);
    platform_.Render(*drawList_, log_);
    RunGui();
    frame_.fetch_add(1);
    inStep_ = false;
}

void World::RunStarts() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        // An object destroyed in its creation hook never gets its first frame.
        if (c->owner_->destroyPending_) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        c->Update();
    }
}

void World::RunGui() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_)
            continue;
        c->OnGui();
    }
}

// --- routines ----------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.owner_->activeInHierarchy_) {
        log_.Error("A routine of \"" + owner.owner_->Name() +
                   "\" cannot start: the object is inactive");
        return {};
    }
    RoutineRecord record;
    record.id = nextRoutineId_++;
    record.owner = &owner;
    record.handle = routine.Release();
    routines_.push_back(record);
    const uint64_t id = record.id;
    ResumeRoutine(routines_.size() - 1);
    return RoutineHandle{id};
}

void World::ResumeRoutine(size_t index) {
    routines_[index].running = true;
    Routine::Handle handle = routines_[index].handle;
    handle.resume();
    // The vector may have grown while the routine ran; index it again.
    RoutineRecord& record = routines_[index];
    record.running = false;
    if (record.stopped || handle.done()) {
        handle.destroy();
        record.handle = {};
        record.stopped = true;
        return;
    }
    ArmWait(record);
}

void World::ArmWait(RoutineRecord& record) {
    RoutineWait& wait = record.handle.promise().wait;
    wait.armed = true;
    wait.frame = frame_.load();
    wait.targetTime = time_ + wait.seconds;
}

bool World::RoutineReady(const RoutineRecord& record) const {
    const RoutineWait& wait = record.handle.promise().wait;
    if (frame_.load() <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return time_ >= wait.targetTime - TIME_EPSILON;
        case RoutineWait::Kind::Until:
            return !wait.until || wait.until();
        case RoutineWait::Kind::Operation:
            return wait.operation && wait.operation->IsDone();
    }
    return true;
}

void World::RunRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped || !routines_[i].handle) continue;
        if (RoutineReady(routines_[i])) ResumeRoutine(i);
    }
    std::erase_if(routines_, [](const RoutineRecord& r) { return r.stopped && !r.running; });
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& record : routines_) {
        if (record.id != handle.id || record.stopped) continue;
        record.stopped = true;
        if (!record.running && record.handle) {
            record.handle.destroy();
            record.handle = {};
        }
    }
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& record : routines_) {
        if (record.owner != &owner || record.stopped) continue;
        record.stopped = true;
        if (!record.running && record.handle) {
            record.handle.destroy();
            record.handle = {};
        }
    }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (const auto& record : routines_)
        n += record.stopped ? 0 : 1;
    return n;
}

void World::ScheduleCall(Component& owner, std::string operation, double seconds) {
    calls_.push_back(
        DelayedCall{&owner, std::move(operation), time_ + seconds, frame_.load(), false});
}

void World::CancelCallsOf(const Component& owner) {
    for (auto& call : calls_) {
        if (call.owner == &owner) call.cancelled = true;
    }
}

void World::RunDelayedCalls() {
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled) continue;
        if (frame_.load() <= calls_[i].frame || time_ < calls_[i].due - TIME_EPSILON) continue;
        calls_[i].cancelled = true;
        Component* owner = calls_[i].owner;
        const std::string operation = calls_[i].operation;
        if (!owner->destroyed_) owner->CallOperation(operation);
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

// --- destruction -------------------------------------------------------------------------------

void World::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(pendingDestroy_);
        std::vector<SceneObject*> doomed;
        std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
            doomed.push_back(o);
            for (SceneObject* child : o->children_)
                collect(child);
        };
        for (SceneObject* o : batch) {
            // A child whose parent is in the same batch goes with the parent.
            bool underDoomedParent = false;
            for (SceneObject* p = o->parent_; p != nullptr; p = p->parent_) {
                if (p->destroyPending_ && std::find(batch.begin(), batch.end(), p) != batch.end()) {
                    underDoomedParent = true;
                }
            }
            if (!underDoomedParent) collect(o);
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
        for (SceneObject* o : doomed) {
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                StopRoutinesOf(*c);
                CancelCallsOf(*c);
                for (auto& s : subsystems_)
                    s->ComponentDestroyed(*c);
                // A reference, not typeid(*c): typeid on a call's result has clang warn that
                // the call is made.
                const Component& component = *c;
                auto& typed = byType_[std::type_index(typeid(component))];
                auto found = std::find(typed.begin(), typed.end(), c.get());
                if (found != typed.end()) typed.erase(found);
            }
        }
        UnindexAll(doomed);
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            DestroyNow(**it);
    }
}

void World::DestroyNow(SceneObject& object) {
    if (object.parent_ != nullptr) {
        SceneObject::RemoveSibling(object.parent_->children_, object);
        object.parent_ = nullptr;
    } else {
        RemoveRoot(object);
    }
    auto slot = objectSlots_.find(&object);
    if (slot == objectSlots_.end()) return;
    const size_t index = slot->second;
    objectSlots_.erase(slot);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objectSlots_[objects_[index].get()] = index;
    }
    objects_.pop_back();  // frees the object unless a Ref-holding step still locks it
}

void World::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
    subsystems_.push_back(std::move(subsystem));
}

}  // namespace engine
