// Each named object of "GamePlay" taken out of the running scene in turn, then the typical road
// played as a player would: a gun pick, the magazine emptied, a reload, back to the selection. The
// game must go on: no crash, and each failed step writes its error once rather than every frame.

#include "tests/flow/FlowFixture.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/state/Report.h"

namespace {

/// Every distinct object name of the "GamePlay" scene as built, in hierarchy order.
std::vector<std::string> GamePlayObjectNames() {
    content::RegisterResources();
    engine::Scene scene("GamePlay");
    content::BuildGamePlayScene(scene);
    std::vector<std::string> names;
    std::set<std::string> seen;
    std::vector<const engine::SceneObject*> stack;
    for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const engine::SceneObject* object = stack.back();
        stack.pop_back();
        if (!object->Name().empty() && seen.insert(object->Name()).second)
            names.push_back(object->Name());
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it)
            stack.push_back(*it);
    }
    return names;
}

/// Every object of that name in the running scene, shown or not, outermost first.
std::vector<engine::SceneObject*> SceneObjectsNamed(const engine::World& world,
                                                    const std::string& name) {
    std::vector<engine::SceneObject*> found;
    std::vector<engine::SceneObject*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        engine::SceneObject* object = stack.back();
        stack.pop_back();
        if (object->IsDestroyPending()) continue;
        if (object->Name() == name) {
            found.push_back(object);
            continue;  // its subtree goes with it
        }
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it)
            stack.push_back(*it);
    }
    return found;
}

class RoadFixture : public flowtest::FlowFixture {
  protected:
    /// One step of the road: a press of the control if it is on screen, then `seconds` of play.
    /// A control that is not there is a failed step the player simply moves on from.
    void Step(const std::string& control, double seconds) {
        ++steps;
        if (!Tap(control)) ++missed;
        Seconds(seconds);
    }
    void Back(double seconds) {
        ++steps;
        Escape();
        Seconds(seconds);
    }

    /// The longest run of consecutive frames that wrote the same error text, from `firstLine` on.
    std::pair<std::string, int> LongestErrorRun(size_t firstLine) const {
        std::map<std::string, std::pair<int64_t, int>> runs;  // text -> last frame, run length
        std::pair<std::string, int> longest{"", 0};
        const auto lines = memory->Lines();
        for (size_t i = firstLine; i < lines.size(); ++i) {
            if (lines[i].level != engine::LogLevel::Error) continue;
            auto& [last, length] = runs[lines[i].text];
            if (length > 0 && lines[i].frame == last) continue;
            length = (length > 0 && lines[i].frame == last + 1) ? length + 1 : 1;
            last = lines[i].frame;
            if (length > longest.second) longest = {lines[i].text, length};
        }
        return longest;
    }

    int steps = 0;
    int missed = 0;
};

class SceneObjectRemovedTest : public RoadFixture,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(SceneObjectRemovedTest, TheTypicalRoadEndsEachFailedStepWithItsErrorOnce) {
    const std::string& name = GetParam();
    // Every object of the name goes: a name shared by several (each control's "Text") is one
    // fault of the scene, and a lookup by name would only find the next one otherwise.
    const auto objects = SceneObjectsNamed(world, name);
    ASSERT_FALSE(objects.empty()) << name << " is not in the running scene";
    const size_t firstLine = memory->Lines().size();
    const int errorsBefore = Errors();
    for (engine::SceneObject* object : objects)
        world.Destroy(object);
    Frames(2);
    ASSERT_TRUE(SceneObjectsNamed(world, name).empty());

    Step("WeaponaryButton", 0.1);
    Step("Weapon5", 0.1);
    // Jack Hammer holds ten rounds; single shots wait for the last one's clip.
    for (int shot = 0; shot < 10; ++shot)
        Step("FireButton", 0.5);
    Step("ReloadButton", 0.1);
    Back(0.1);
    // The game keeps running after the road; nothing may go on writing errors on its own.
    Seconds(2.0);

    const int errors = Errors() - errorsBefore;
    RecordProperty("errors", errors);
    RecordProperty("missedSteps", missed);
    // One error per failed step, with room for a step that fails in two places (a missing look
    // and its missing sound); a lookup failing on every frame of the road would write hundreds.
    EXPECT_LE(errors, 3 * (steps + 1)) << "without " << name << ":\n" << ErrorLines();
    const auto [text, frames] = LongestErrorRun(firstLine);
    EXPECT_LE(frames, 3) << "without " << name << ", \"" << text << "\" was written on " << frames
                         << " frames in a row";
    // The game is still there and stepping.
    EXPECT_EQ(world.ActiveSceneName(), "GamePlay");
    const double time = world.Time();
    Frames(1);
    EXPECT_TRUE(world.TimeScale() == 0.0 || world.Time() > time);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (const char c : info.param)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EachObjectOfGamePlay, SceneObjectRemovedTest,
                         ::testing::ValuesIn(GamePlayObjectNames()), TestName);

// The road with nothing removed: no failed step and no error line, so that the bounds above are
// measured against a clean run.
using IntactRoadTest = RoadFixture;

TEST_F(IntactRoadTest, TheTypicalRoadWritesNoErrorAndMissesNoStep) {
    const int errorsBefore = Errors();
    Step("WeaponaryButton", 0.1);
    Step("Weapon5", 0.1);
    for (int shot = 0; shot < 10; ++shot)
        Step("FireButton", 0.5);
    EXPECT_EQ(Current().GetAmmo(), 0);
    Step("ReloadButton", 0.1);
    EXPECT_EQ(Current().GetAmmo(), 10);
    Back(0.1);
    EXPECT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(Errors(), errorsBefore) << ErrorLines();
}

// The rule behind the bounds above: a failure that persists from frame to frame is one error line
// when it begins; the repeats go to the debug level; it is an error again after a frame without it.
TEST(PersistentFailureTest, RepeatsOnFollowingFramesAreDebugLinesAndAGapMakesItAnErrorAgain) {
    platform::HeadlessPlatform device;
    engine::Log log;
    auto memory = std::make_shared<engine::MemorySink>();
    log.AddSink(memory);
    log.SetMinLevel(engine::LogLevel::Debug);
    engine::World world(device, log, 1);
    const auto errorsOf = [&memory](const std::string& text) {
        int n = 0;
        for (const auto& line : memory->Lines())
            n += line.level == engine::LogLevel::Error && line.text == text;
        return n;
    };
    // Two steps failing alike in one frame are two failures.
    game::ReportError("A");
    game::ReportError("A");
    EXPECT_EQ(errorsOf("A"), 2);
    for (int frame = 0; frame < 10; ++frame) {
        world.Step(flowtest::DT);
        game::ReportError("A");
        game::ReportError("A");
        if (frame == 4) game::ReportError("B");  // another failure is not held back
    }
    EXPECT_EQ(errorsOf("A"), 2);
    EXPECT_EQ(errorsOf("B"), 1);
    EXPECT_EQ(memory->Count("A"), 22) << "the repeats stay in the debug log";
    world.Step(flowtest::DT);
    world.Step(flowtest::DT);
    game::ReportError("A");
    EXPECT_EQ(errorsOf("A"), 3);
}

}  // namespace
