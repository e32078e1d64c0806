// The "GamePlay" scene's menus as a player sees them: every control of a panel is on screen, takes
// its own touches (none hides another), and the selection list names the guns.

#include "tests/controls/ControlsFixture.h"

#include "content/GunNames.h"
#include "engine/Resources.h"
#include "game/state/GameStatus.h"

#include <vector>

namespace {

using controlstest::ControlsFixture;

// Loads the scene for each test and steps it one frame, then inspects it through the world's
// lookup by name. The layout tests bring up one panel at a time with SetCanvasScreen and work on
// its direct children that carry a Button: first by rectangles resolved for three screen shapes,
// then by asking the UI routing what lies at each centre. The last test walks both canvases
// whatever is showing. A panel has to be shown before it is looked up, since the first test
// expects a lookup of SettingPanel to give null while the main menu is up.
const char* const PANELS[] = {"MainMenuPanel", "SettingPanel", "ExitPanel", "SelectWeaponPanel"};

class GamePlaySceneTest : public ControlsFixture {
  protected:
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
    // cannot be used in a constructor.
    GamePlaySceneTest() {
        EXPECT_TRUE(world.LoadSceneNow("GamePlay"));
        Frames(1);
    }
    // Looks one level deep only, so a Button nested further down is not returned. The lookup is
    // dereferenced unchecked: show the panel first.
    std::vector<engine::SceneObject*> ControlsOf(const char* panel) {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* child : world.Find(panel)->Children()) {
            if (child->GetComponent<engine::Button>() != nullptr) found.push_back(child);
        }
        return found;
    }
};

TEST_F(GamePlaySceneTest, ItStartsOnTheMainMenuWithTheClickSoundAndTheDispatcher) {
    EXPECT_NE(world.Find("MainMenuPanel"), nullptr);
    EXPECT_EQ(world.Find("SettingPanel"), nullptr);
    EXPECT_EQ(world.Find("HudPanel"), nullptr);
    ASSERT_NE(world.Find("Audio1"), nullptr);
    EXPECT_NE(world.Find("Audio1")->GetComponent<engine::AudioSource>()->Clip(), nullptr);
    EXPECT_NE(Dispatcher(), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GamePlaySceneTest, EveryControlOfEachPanelIsOnScreenAndReachableOnPhoneAndDesktopShapes) {
    for (const glm::vec2 screen :
         {glm::vec2(1280.0f, 720.0f), glm::vec2(2340.0f, 1080.0f), glm::vec2(1920.0f, 1080.0f)}) {
        for (const char* panel : PANELS) {
            SCOPED_TRACE(std::string(panel) + " at " + std::to_string(screen.x));
            game::GameStatus::SetCanvasScreen("BackCanvas", panel);
            const auto controls = ControlsOf(panel);
            // Without this, a panel with no controls would pass, as the loops below would have
            // nothing to check.
            ASSERT_FALSE(controls.empty());
            for (engine::SceneObject* control : controls) {
                const engine::UiRect rect = engine::ResolveRect(*control, screen);
                EXPECT_GE(rect.min.x, 0.0f) << control->Name();
                EXPECT_GE(rect.min.y, 0.0f) << control->Name();
                EXPECT_LE(rect.Max().x, screen.x) << control->Name();
                EXPECT_LE(rect.Max().y, screen.y) << control->Name();
                EXPECT_GT(rect.size.x, 0.0f) << control->Name();
                for (engine::SceneObject* other : controls) {
                    if (other == control) continue;
                    const engine::UiRect b = engine::ResolveRect(*other, screen);
                    // Two rectangles are apart when one ends before the other begins on either
                    // axis. Touching edges count as apart: x ranges 100 to 300 and 300 to 500 give
                    // 300 <= 300.
                    const bool apart = rect.Max().x <= b.min.x || b.Max().x <= rect.min.x ||
                                       rect.Max().y <= b.min.y || b.Max().y <= rect.min.y;
                    EXPECT_TRUE(apart) << control->Name() << " overlaps " << other->Name();
                }
            }
        }
    }
    // On the real screen, the routing finds each control at its own centre.
    for (const char* panel : PANELS) {
        game::GameStatus::SetCanvasScreen("BackCanvas", panel);
        for (engine::SceneObject* control : ControlsOf(panel)) {
            const auto centre = engine::UiSystem::Of(world).ControlCentre(control->Name());
            ASSERT_TRUE(centre.has_value());
            engine::SceneObject* hit = engine::UiSystem::Of(world).WidgetAt(*centre);
            ASSERT_NE(hit, nullptr) << control->Name();
            // The topmost widget at the centre may be a direct child of the control, which still
            // counts; a deeper descendant or another control does not.
            EXPECT_TRUE(hit == control || hit->Parent() == control) << control->Name();
        }
    }
}

TEST_F(GamePlaySceneTest, TheSelectionControlsAreLabelledWithTheGunsInRackOrder) {
    game::GameStatus::SetCanvasScreen("BackCanvas", "SelectWeaponPanel");
    for (size_t i = 0; i < content::GUN_NAMES.size(); ++i) {
        // Object names count from 1 and the array from 0, so GUN_NAMES[0] must label Weapon1,
        // whose sprite is then Weapon1Off.
        const std::string name = "Weapon" + std::to_string(i + 1);
        ASSERT_NE(Object(name), nullptr) << name;
        EXPECT_EQ(LabelOf(name), content::GUN_NAMES[i]);
        EXPECT_EQ(SpriteOf(name), name + "Off");
    }
}

TEST_F(GamePlaySceneTest, EveryControlOfBothCanvasesHasItsTwoLooksAmongTheResources) {
    // A stack of objects still to visit replaces recursion.
    std::vector<const engine::SceneObject*> pending;
    for (const char* canvas : {"BackCanvas", "Canvas"})
        pending.push_back(world.Find(canvas));
    int controls = 0;
    while (!pending.empty()) {
        const engine::SceneObject* object = pending.back();
        pending.pop_back();
        // Also catches a canvas that was not found, since the lookups above are pushed unchecked.
        ASSERT_NE(object, nullptr);
        for (const engine::SceneObject* child : object->Children())
            pending.push_back(child);
        // The children are already pushed by now, so controls inside plain containers are still
        // reached.
        if (object->GetComponent<engine::Button>() == nullptr) continue;
        ++controls;
        for (const char* look : {"On", "Off"}) {
            const std::string path = "Texture/" + object->Name() + look;
            EXPECT_NE(engine::Resources::Get().LoadSprite(path), nullptr) << path;
        }
    }
    // A floor of 28, so a walk that misses part of the tree cannot pass quietly; extra controls
    // are allowed.
    EXPECT_GE(controls, 5 + 3 + 2 + 18);
}

}  // namespace
