// Scene loading at once and in the background, surviving objects and template clones.

#include "engine/Scene.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

// Clonable so that a template holding it can be instantiated; value stands for a setting that a
// clone must carry over, updates shows that the frame step ran.
class Counter : public engine::ClonableComponent<Counter> {
  public:
    int value = 0;
    int updates = 0;
    void Update() override { ++updates; }
};

class SceneTest : public EngineFixture {
  protected:
    SceneTest() {
        world.Scenes().Register("One", [](engine::Scene& scene) {
            engine::SceneObject* root = scene.Create("OneRoot");
            // Switched off, so world.Find would pass it over; the test reaches it through its
            // parent's FindChild, which finds inactive children too.
            scene.Create("OneChild", root)->SetActive(false);
        });
        world.Scenes().Register(
            "Two", [](engine::Scene& scene) { scene.Create("TwoRoot")->AddComponent<Counter>(); });
    }
};

TEST_F(SceneTest, LoadReplacesEverythingButSurvivors) {
    ASSERT_TRUE(world.LoadSceneNow("One"));
    EXPECT_EQ(world.ActiveSceneName(), "One");
    ASSERT_NE(world.Find("OneRoot"), nullptr);
    EXPECT_NE(world.Find("OneRoot")->FindChild("OneChild"), nullptr);
    engine::SceneObject* keeper = world.CreateObject("Keeper");
    world.CreateObject("KeeperChild", keeper);
    world.DontDestroyOnLoad(world.Find("KeeperChild"));  // marks the whole tree
    // A Ref empties when its object is destroyed, so it can still be tested after the load, when a
    // plain pointer would dangle.
    engine::Ref<engine::SceneObject> oneRoot = world.Find("OneRoot")->GetRef();

    ASSERT_TRUE(world.LoadScene("Two"));  // takes effect at the end of the frame
    EXPECT_NE(world.Find("OneRoot"), nullptr);
    Frames(1);
    EXPECT_FALSE(oneRoot);
    EXPECT_NE(world.Find("TwoRoot"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("KeeperChild"), nullptr);
    EXPECT_EQ(world.ActiveSceneName(), "Two");
}

TEST_F(SceneTest, UnknownSceneWritesOneErrorAndKeepsTheCurrentOne) {
    ASSERT_TRUE(world.LoadSceneNow("One"));
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
    EXPECT_EQ(world.LoadSceneAsync("Nowhere"), nullptr);
    // Each of the three refused calls writes its own error; the extra frames show that none of
    // them left a load behind to run later.
    Frames(2);
    EXPECT_EQ(memory->CountLevel(engine::LogLevel::Error), 3);
    EXPECT_NE(world.Find("OneRoot"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    world.SetDeterministicJoins(true);
    ASSERT_TRUE(world.LoadSceneNow("One"));
    auto load = world.LoadSceneAsync("Two");
    ASSERT_NE(load, nullptr);
    // Must come before any frame runs, or the load could finish and replace the scene by itself.
    load->SetAllowSceneActivation(false);
    EXPECT_FALSE(load->IsDone());
    Frames(10);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(world.Find("OneRoot"), nullptr);  // frames went on, the old scene is still there
    EXPECT_EQ(world.Find("TwoRoot"), nullptr);
    EXPECT_EQ(world.FrameCount(), 10);

    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.Find("OneRoot"), nullptr);
    ASSERT_NE(world.Find("TwoRoot"), nullptr);
    // One more frame gives the new scene's component a step of its own; the check is for at least
    // one update, so it holds whether or not the component also ran in the frame of the switch.
    Frames(1);
    EXPECT_GE(world.Find("TwoRoot")->GetComponent<Counter>()->updates, 1);
}

TEST_F(SceneTest, DeterministicJoinTakesOverAtTheSameFrameEveryRun) {
    world.SetDeterministicJoins(true);
    auto load = world.LoadSceneAsync("Two");
    // Stays -1 until the load is done; the 20-frame cap makes a load that never ends fail the
    // check below instead of hanging.
    int64_t doneAt = -1;
    for (int i = 0; i < 20 && doneAt < 0; ++i) {
        Frames(1);
        if (load->IsDone()) doneAt = world.FrameCount();
    }
    // The count is read after the frame has run, so 4 means the load was done by the end of the
    // fourth frame.
    EXPECT_EQ(doneAt, 4);
}

TEST_F(SceneTest, InstantiateClonesTheTreeWithItsSettings) {
    engine::TemplateObject templ("Shell");
    templ.Root()->AddComponent<Counter>()->value = 42;
    templ.Store().Create("Tip", templ.Root())->SetTag("Casing");
    engine::SceneObject* holder = world.CreateObject("Holder");
    // Off the origin so that the two readings of the pose differ: taken as local to the holder, x
    // = 1 would land at 10 + 1 = 11 in the world.
    holder->GetTransform().SetLocalPosition({10, 0, 0});

    engine::SceneObject* a = world.Instantiate(templ, {1, 2, 3}, glm::quat(1, 0, 0, 0), holder);
    engine::SceneObject* b = world.Instantiate(templ, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Shell(Clone)");
    EXPECT_EQ(a->Parent(), holder);
    EXPECT_NEAR(a->GetTransform().Position().x, 1.0f, 1e-5f);  // world pose kept when parented
    EXPECT_EQ(a->GetComponent<Counter>()->value, 42);
    EXPECT_NE(a->GetComponent<Counter>(), b->GetComponent<Counter>());
    // One tip for each of the two clones; the template's own tip would make it three.
    EXPECT_EQ(world.FindAllWithTag("Casing").size(), 2u);
    EXPECT_EQ(templ.Root()->GetWorld(), nullptr);  // the template itself stays out of the world
}

}  // namespace
}  // namespace enginetest
