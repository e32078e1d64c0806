// The lifecycle of objects and components, deferred destruction and lookups.

#include <algorithm>

#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

using engine::SceneObject;

int CountOf(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

class LifecycleTest : public EngineFixture {};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartOnlyOnce) {
    std::vector<std::string> journal;
    SceneObject* a = world.CreateObject("A");
    a->AddComponent<Journal>("a", &journal);
    SceneObject* b = world.CreateObject("B");
    b->AddComponent<Journal>("b", &journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));

    journal.clear();
    Frames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:gui",
                                        "b:gui", "a:update", "b:update", "a:gui", "b:gui"}));
}

// Components with some of the frame hooks, for the per-hook lists the world keeps.
class OnlyStart : public engine::ClonableComponent<OnlyStart> {
  public:
    explicit OnlyStart(std::vector<std::string>* out = nullptr) : out_(out) {}
    void Start() override { out_->push_back(Object().Name() + ":start"); }
    std::vector<std::string>* out_;
};
class OnlyUpdate : public engine::ClonableComponent<OnlyUpdate> {
  public:
    explicit OnlyUpdate(std::vector<std::string>* out = nullptr) : out_(out) {}
    void Update() override { out_->push_back(Object().Name() + ":update"); }
    std::vector<std::string>* out_;
};
class OnlyGui : public engine::Component {
  public:
    explicit OnlyGui(std::vector<std::string>* out) : out_(out) {}
    void OnGui() override { out_->push_back(Object().Name() + ":gui"); }
    std::vector<std::string>* out_;
};
class Quiet : public engine::Component {};
class InheritsHooks : public Journal {
  public:
    using Journal::Journal;
};
static_assert(engine::ComponentHooks<Quiet>() == 0);
static_assert(engine::ComponentHooks<OnlyStart>() == 0);
static_assert(engine::ComponentHooks<OnlyUpdate>() == engine::HOOK_UPDATE);
static_assert(engine::ComponentHooks<OnlyGui>() == engine::HOOK_GUI);
static_assert(engine::ComponentHooks<InheritsHooks>() == engine::ALL_HOOKS);

TEST_F(LifecycleTest, EachPassVisitsTheComponentsWithItsHookInCreationOrder) {
    std::vector<std::string> journal;
    SceneObject* waiting = world.CreateObject("W");  // the first made, switched off a while
    waiting->SetActive(false);
    waiting->AddComponent<Journal>("w", &journal);
    world.CreateObject("U")->AddComponent<OnlyUpdate>(&journal);
    world.CreateObject("G")->AddComponent<OnlyGui>(&journal);
    SceneObject* quiet = world.CreateObject("Q");
    auto* q = quiet->AddComponent<Quiet>();
    world.CreateObject("S")->AddComponent<OnlyStart>(&journal);
    world.CreateObject("I")->AddComponent<InheritsHooks>("i", &journal);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"S:start", "i:start", "U:update", "i:update",
                                                 "G:gui", "i:gui"}));
    EXPECT_TRUE(q->HasStarted()) << "a component without hooks starts all the same";

    // A clone keeps its hooks; a destroyed object leaves every pass.
    engine::TemplateObject templ("T");
    templ.Root()->AddComponent<OnlyUpdate>(&journal);
    templ.Root()->AddComponent<OnlyStart>(&journal);
    world.Instantiate(templ, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    world.Destroy(world.Find("G"));
    journal.clear();
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"T(Clone):start", "U:update", "i:update",
                                                 "T(Clone):update", "i:gui", "U:update", "i:update",
                                                 "T(Clone):update", "i:gui"}));

    // Started late, it takes its place by creation in both passes, ahead of all the others.
    waiting->SetActive(true);
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"w:start", "w:update", "U:update", "i:update",
                                                 "T(Clone):update", "w:gui", "i:gui"}));
}

TEST_F(LifecycleTest, TheStepsOfDestroyedObjectsGoWhetherAFewOrManyGoAtOnce) {
    // A few leave the list one by one, many in one sweep: either way exactly those go, and the
    // rest keep their order.
    for (const size_t going : {size_t{3}, size_t{20}}) {
        SCOPED_TRACE(going);
        std::vector<std::string> journal;
        std::vector<SceneObject*> made;
        for (size_t i = 0; i < 30; ++i) {
            made.push_back(world.CreateObject("O" + std::to_string(i)));
            made.back()->AddComponent<OnlyUpdate>(&journal);
        }
        Frames(1);
        std::vector<std::string> want;
        std::vector<SceneObject*> kept;
        for (size_t i = 0; i < made.size(); ++i) {
            // Spread over the list: the front, the middle and the back.
            if ((i * 7) % made.size() < going) {
                world.Destroy(made[i]);
            } else {
                want.push_back(made[i]->Name() + ":update");
                kept.push_back(made[i]);
            }
        }
        Frames(1);  // they go at the end of this frame
        journal.clear();
        Frames(1);
        EXPECT_EQ(journal, want);
        for (SceneObject* o : kept)
            world.Destroy(o);
        Frames(1);
    }
}

// Rests from its making; woken, its step runs once and rests again.
class Sleeper : public engine::Component {
  public:
    explicit Sleeper(std::vector<std::string>* out) : out_(out) { SetUpdateResting(true); }
    void Update() override {
        out_->push_back(Object().Name() + ":update");
        SetUpdateResting(true);
    }
    void Wake() { SetUpdateResting(false); }
    std::vector<std::string>* out_;
};
// Wakes the sleepers it is handed from its own frame step.
class Waker : public engine::Component {
  public:
    std::vector<Sleeper*> wake;
    void Update() override {
        for (Sleeper* s : wake)
            s->Wake();
        wake.clear();
    }
};

TEST_F(LifecycleTest, ARestingStepIsPassedOverUntilWokenAndKeepsItsPlace) {
    std::vector<std::string> journal;
    auto* a = world.CreateObject("A")->AddComponent<Sleeper>(&journal);
    auto* waker = world.CreateObject("W")->AddComponent<Waker>();
    auto* b = world.CreateObject("B")->AddComponent<Sleeper>(&journal);
    auto* early = world.CreateObject("E")->AddComponent<Sleeper>(&journal);
    early->Wake();  // before its start: its first frame runs it
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"E:update"}));
    journal.clear();
    Frames(2);
    EXPECT_TRUE(journal.empty());

    // Woken during the pass: the one behind the waker runs in this frame, the one before it in
    // the next, as a step that had been running all along would have found its news.
    waker->wake = {a, b};
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"B:update"}));
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:update"}));
    journal.clear();

    // Woken together from outside the frame, they run in creation order.
    b->Wake();
    a->Wake();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:update", "B:update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsCreationHookOnFirstActivationOnly) {
    std::vector<std::string> journal;
    SceneObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    SceneObject* child = world.CreateObject("Child", parent);
    child->AddComponent<Journal>("c", &journal);
    Frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(CountOf(journal, "c:create"), 1);
    EXPECT_EQ(CountOf(journal, "c:enable"), 2);
    EXPECT_EQ(CountOf(journal, "c:disable"), 1);
    EXPECT_EQ(CountOf(journal, "c:start"), 1);
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    std::vector<std::string> journal;
    auto* j = world.CreateObject("A")->AddComponent<Journal>("a", &journal);
    j->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(CountOf(journal, "a:start"), 0);
    EXPECT_EQ(CountOf(journal, "a:update"), 0);
    j->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(CountOf(journal, "a:start"), 1);
    EXPECT_EQ(CountOf(journal, "a:update"), 1);
}

// Components that wait (an inactive object, a disabled component) are looked at again only when
// something is switched on; newcomers start in their first frame whatever waits before them,
// and whatever of the waiting ones is destroyed.
TEST_F(LifecycleTest, WaitingComponentsStartWhenSwitchedOnAndNewcomersStartAtOnce) {
    std::vector<std::string> journal;
    SceneObject* asleep = world.CreateObject("Asleep");
    asleep->AddComponent<Journal>("w", &journal);
    asleep->SetActive(false);
    SceneObject* doomed = world.CreateObject("Doomed");
    doomed->AddComponent<Journal>("d", &journal);
    doomed->SetActive(false);
    auto* off = world.CreateObject("Off")->AddComponent<Journal>("o", &journal);
    off->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(
        CountOf(journal, "w:start") + CountOf(journal, "d:start") + CountOf(journal, "o:start"), 0);

    // One of the waiting goes while a newcomer joins: the newcomer still starts.
    world.Destroy(doomed);
    world.CreateObject("New")->AddComponent<Journal>("n", &journal);
    Frames(2);
    EXPECT_EQ(CountOf(journal, "n:start"), 1);
    world.CreateObject("Later")->AddComponent<Journal>("l", &journal);
    Frames(1);
    EXPECT_EQ(CountOf(journal, "l:start"), 1);
    EXPECT_EQ(CountOf(journal, "w:start") + CountOf(journal, "o:start"), 0);

    // Each way of switching on has the waiting one start in the next frame.
    asleep->SetActive(true);
    Frames(1);
    EXPECT_EQ(CountOf(journal, "w:start"), 1);
    off->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(CountOf(journal, "o:start"), 1);
    EXPECT_EQ(CountOf(journal, "d:start"), 0);
}

TEST_F(LifecycleTest, DestructionIsDeferredAndReferencesEmpty) {
    std::vector<std::string> journal;
    SceneObject* parent = world.CreateObject("Doomed");
    SceneObject* child = world.CreateObject("Kid", parent);
    child->AddComponent<Journal>("k", &journal);
    engine::Ref<SceneObject> parentRef = parent->GetRef();
    engine::Ref<SceneObject> childRef = child->GetRef();
    Frames(1);

    world.Destroy(parent);
    EXPECT_TRUE(child->IsDestroyPending());
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_EQ(CountOf(journal, "k:destroy"), 0);
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_EQ(CountOf(journal, "k:destroy"), 1);
    EXPECT_EQ(world.Find("Kid"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    std::vector<std::string> journal;
    SceneObject* a = world.CreateObject("A");
    a->AddComponent<Journal>("a", &journal);
    world.Destroy(a);
    Frames(1);
    EXPECT_EQ(CountOf(journal, "a:start"), 0);
    EXPECT_EQ(CountOf(journal, "a:update"), 0);
}

TEST_F(LifecycleTest, LookupsFindActiveObjectsInHierarchyOrderAndChildrenWhenInactive) {
    SceneObject* first = world.CreateObject("Twin");
    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* second = world.CreateObject("Twin", holder);
    second->SetTag("Player");
    EXPECT_EQ(world.Find("Twin"), first);

    first->SetActive(false);
    EXPECT_EQ(world.Find("Twin"), second);
    EXPECT_EQ(world.FindWithTag("Player"), second);
    holder->SetActive(false);
    EXPECT_EQ(world.Find("Twin"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    // Children are found whether or not they are active.
    EXPECT_EQ(holder->FindChild("Twin"), second);

    // A rename moves the object in the index.
    holder->SetActive(true);
    second->SetName("Single");
    EXPECT_EQ(world.Find("Twin"), nullptr);
    EXPECT_EQ(world.Find("Single"), second);
}

TEST_F(LifecycleTest, HierarchyOrderFollowsReparenting) {
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    SceneObject* lateTwin = world.CreateObject("Twin", b);
    SceneObject* earlyTwin = world.CreateObject("Twin", b);
    EXPECT_EQ(world.Find("Twin"), lateTwin);
    earlyTwin->SetParent(a);  // A comes before B, so its child is now first
    EXPECT_EQ(world.Find("Twin"), earlyTwin);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndDestroyed) {
    std::vector<std::string> journal;
    SceneObject* a = world.CreateObject("A");
    auto* ja = a->AddComponent<Journal>("a", &journal);
    SceneObject* b = world.CreateObject("B");
    auto* jb = b->AddComponent<Journal>("b", &journal);
    EXPECT_EQ(world.FindObjectOfType<Journal>(), ja);
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Journal>(), jb);
    world.Destroy(b);
    Frames(1);
    EXPECT_EQ(world.FindObjectOfType<Journal>(), nullptr);
    EXPECT_EQ(a->GetComponent<Journal>(), ja);
}

// A type's list, as held fire uses it: a hundred made one after another, the oldest going first
// (and past the point where the list gives its front back), one from the middle and the youngest
// besides, in frames of their own and some together; the finds list the rest in creation order.
TEST_F(LifecycleTest, ComponentsOfATypeGoingOldestFirstLeaveTheRestInOrder) {
    std::vector<Quiet*> alive;
    for (int i = 0; i < 100; ++i)
        alive.push_back(world.CreateObject("Q")->AddComponent<Quiet>());
    auto destroy = [this, &alive](size_t at) {
        world.Destroy(&alive[at]->Object());
        alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(at));
    };
    for (int round = 0; round < 70; ++round) {
        destroy(0);
        if (round % 9 == 4) destroy(alive.size() / 2);
        if (round % 11 == 7) destroy(alive.size() - 1);
        if (round % 3 == 0) Frames(1);
        if (round % 10 == 5) alive.push_back(world.CreateObject("Q")->AddComponent<Quiet>());
    }
    Frames(1);
    EXPECT_EQ(world.FindObjectsOfType<Quiet>(), alive);
    EXPECT_EQ(world.FindObjectOfType<Quiet>(), alive.front());
    while (!alive.empty())
        destroy(0);
    Frames(1);
    EXPECT_TRUE(world.FindObjectsOfType<Quiet>().empty());
    EXPECT_EQ(world.FindObjectOfType<Quiet>(), nullptr);
}

TEST_F(LifecycleTest, MessagesGoToTheObjectAndUpThroughItsParents) {
    std::vector<std::string> journal;
    SceneObject* root = world.CreateObject("Root");
    root->AddComponent<Journal>("root", &journal);
    SceneObject* mid = world.CreateObject("Mid", root);
    SceneObject* leaf = world.CreateObject("Leaf", mid);
    leaf->AddComponent<Journal>("leaf", &journal);
    journal.clear();
    leaf->SendMessageUpwards({"Damage", 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf:Damage=10", "root:Damage=10"}));
    journal.clear();
    mid->SendMessage({"Damage", 3});
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, FrameTimeFollowsTimeScale) {
    world.SetTimeScale(0.5);
    Frames(60);
    EXPECT_NEAR(world.Time(), 0.5, 1e-9);
    EXPECT_NEAR(world.RealTime(), 1.0, 1e-9);
    EXPECT_NEAR(world.DeltaTime(), DT * 0.5, 1e-12);
    world.SetTimeScale(0.0);
    Frames(10);
    EXPECT_EQ(world.DeltaTime(), 0.0);
    EXPECT_NEAR(world.Time(), 0.5, 1e-9);
    EXPECT_EQ(world.FrameCount(), 70);
    // Exactly N frames of dt, without drift, so that timers land where expected.
    EXPECT_DOUBLE_EQ(world.RealTime(), 70.0 / 60.0);
}

}  // namespace
}  // namespace enginetest
