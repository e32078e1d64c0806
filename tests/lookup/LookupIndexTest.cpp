// The name and tag indexes against a plain depth-first walk of the hierarchy: whatever is
// created, moved, renamed, switched off, cloned or destroyed, a lookup answers what the walk would.

#include <random>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

const std::vector<std::string> NAMES{"Casing", "Panel", "Text", "Crosshair"};
const std::vector<std::string> TAGS{"Untagged", "Casing", "MainCamera"};

void Walk(engine::SceneObject* o, std::vector<engine::SceneObject*>& out) {
    out.push_back(o);
    for (engine::SceneObject* child : o->Children())
        Walk(child, out);
}

std::vector<engine::SceneObject*> HierarchyOrder(const engine::World& world) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* root : world.Roots())
        Walk(root, out);
    return out;
}

class LookupIndexTest : public EngineFixture {
  protected:
    // Compares every lookup with the walk and every sibling index with its list.
    void ExpectMatchesWalk(const std::string& when) {
        SCOPED_TRACE(when);
        const std::vector<engine::SceneObject*> order = HierarchyOrder(world);
        ASSERT_EQ(order.size(), world.ObjectCount());
        for (size_t i = 0; i < world.Roots().size(); ++i)
            ASSERT_EQ(world.Roots()[i]->SiblingIndex(), static_cast<int>(i));
        for (engine::SceneObject* o : order) {
            for (size_t i = 0; i < o->Children().size(); ++i)
                ASSERT_EQ(o->Children()[i]->SiblingIndex(), static_cast<int>(i));
        }
        for (const std::string& name : NAMES) {
            engine::SceneObject* want = nullptr;
            for (engine::SceneObject* o : order) {
                if (o->Name() == name && o->ActiveInHierarchy()) {
                    want = o;
                    break;
                }
            }
            EXPECT_EQ(world.Find(name), want) << "name " << name;
        }
        for (const std::string& tag : TAGS) {
            std::vector<engine::SceneObject*> want;
            for (engine::SceneObject* o : order) {
                if (o->Tag() == tag && o->ActiveInHierarchy()) want.push_back(o);
            }
            EXPECT_EQ(world.FindAllWithTag(tag), want) << "tag " << tag;
            EXPECT_EQ(world.FindWithTag(tag), want.empty() ? nullptr : want.front())
                << "tag " << tag;
        }
    }
};

TEST_F(LookupIndexTest, FirstInHierarchyOrderNotCreationOrder) {
    engine::SceneObject* first = world.CreateObject("First");
    engine::SceneObject* second = world.CreateObject("Second");
    engine::SceneObject* late = world.CreateObject("Casing", second);
    engine::SceneObject* early = world.CreateObject("Casing", first);  // created last, found first
    EXPECT_EQ(world.Find("Casing"), early);
    early->SetActive(false);
    EXPECT_EQ(world.Find("Casing"), late);
    first->SetActive(true);
    early->SetActive(true);
    // Moving the early one under the second root puts it after the other.
    early->SetParent(second);
    EXPECT_EQ(world.Find("Casing"), late);
    late->SetParent(nullptr);  // now a root after both
    EXPECT_EQ(world.Find("Casing"), early);
    late->SetName("Other");
    early->SetName("Other");
    EXPECT_EQ(world.Find("Other"), early);
    EXPECT_EQ(world.Find("Casing"), nullptr);
}

// Random edits of every kind the index must follow, checked against the walk after each batch.
// Lookups asked again and again by the same text (as a frame's scripts do) answer as the first:
// the same words as a name and as a tag, a buffer given new words, a name made after a lookup
// that found nothing, one renamed or destroyed, and a name too long to be remembered.
TEST_F(LookupIndexTest, RepeatedLookupsFollowEveryChange) {
    const char* word = "MainCamera";  // one text, asked of both indexes
    engine::SceneObject* named = world.CreateObject(word);
    engine::SceneObject* tagged = world.CreateObject("Eye");
    tagged->SetTag(word);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(world.Find(word), named);
        EXPECT_EQ(world.FindWithTag(word), tagged);
    }

    std::string asked = "Alpha";
    EXPECT_EQ(world.Find(asked), nullptr);
    engine::SceneObject* alpha = world.CreateObject("Alpha");
    EXPECT_EQ(world.Find(asked), alpha) << "made after a lookup found nothing";
    engine::SceneObject* bravo = world.CreateObject("Bravo");
    asked.replace(0, asked.size(), "Bravo");  // the same buffer, new words of the same length
    EXPECT_EQ(world.Find(asked), bravo);
    bravo->SetName("Delta");
    EXPECT_EQ(world.Find(asked), nullptr) << "renamed";
    world.Destroy(alpha);
    Frames(1);
    EXPECT_EQ(world.Find("Alpha"), nullptr) << "destroyed";

    const std::string longName(40, 'x');
    engine::SceneObject* longOne = world.CreateObject(longName);
    EXPECT_EQ(world.Find(longName), longOne);
    EXPECT_EQ(world.Find(longName), longOne);
}

TEST_F(LookupIndexTest, RandomEditsKeepLookupsEqualToTheWalk) {
    std::mt19937 rng(12345);
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    engine::TemplateObject templ("Shell");
    engine::SceneObject* shellPart = templ.Store().Create("Casing", templ.Root());
    shellPart->SetTag("Casing");

    for (int round = 0; round < 60; ++round) {
        for (int edit = 0; edit < 25; ++edit) {
            const std::vector<engine::SceneObject*> all = HierarchyOrder(world);
            engine::SceneObject* some = all.empty() ? nullptr : all[pick(all.size())];
            switch (pick(all.empty() ? 1 : 8)) {
                case 0:
                case 1: {
                    engine::SceneObject* parent = pick(3) == 0 ? nullptr : some;
                    world.CreateObject(NAMES[pick(NAMES.size())], parent)
                        ->SetTag(TAGS[pick(TAGS.size())]);
                    break;
                }
                case 2:
                    some->SetParent(pick(4) == 0 ? nullptr : all[pick(all.size())], pick(2) == 0);
                    break;
                case 3:
                    some->SetActive(!some->ActiveSelf());
                    break;
                case 4:
                    some->SetName(NAMES[pick(NAMES.size())]);
                    break;
                case 5:
                    some->SetTag(TAGS[pick(TAGS.size())]);
                    break;
                case 6:
                    world.Instantiate(templ, {0, 0, 0}, glm::quat(1, 0, 0, 0),
                                      pick(2) == 0 ? nullptr : some);
                    break;
                case 7:
                    world.Destroy(some);
                    break;
            }
        }
        Frames(1);
        ExpectMatchesWalk("round " + std::to_string(round));
        if (HasFailure()) return;
    }
    EXPECT_GT(world.ObjectCount(), 20u);  // the walk had something to compare
}

// A scene change sweeps thousands of objects at once, and the new scene's objects join in
// hierarchy order even when a builder creates children of earlier roots last.
TEST_F(LookupIndexTest, SceneChangeReplacesTheIndexesInOneGo) {
    world.Scenes().Register("Crowd", [](engine::Scene& scene) {
        std::vector<engine::SceneObject*> roots;
        for (int i = 0; i < 30; ++i)
            roots.push_back(scene.Create("Panel"));
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            for (int i = 0; i < 40; ++i)
                scene.Create(i % 2 == 0 ? "Casing" : "Text", *it)->SetTag("Casing");
        }
        roots.front()->Children().front()->SetActive(false);
    });
    for (int i = 0; i < 500; ++i)
        world.CreateObject("Casing")->SetTag("Casing");
    ASSERT_TRUE(world.LoadSceneNow("Crowd"));
    EXPECT_EQ(world.ObjectCount(), 30u * 41u);
    ExpectMatchesWalk("after the first load");
    EXPECT_EQ(world.Find("Casing"), world.Roots().front()->Children()[2]);
    ASSERT_TRUE(world.LoadSceneNow("Crowd"));
    ExpectMatchesWalk("after the second load");
}

}  // namespace
}  // namespace enginetest
