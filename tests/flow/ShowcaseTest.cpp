// The gun on the turntable as the menus show it: in the free area each leaves it, never across a
// control, on every shape of screen; back after the firing view with the gun last played; and a
// click on it takes it into the firing view as a selection control would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "tests/flow/FlowFixture.h"

namespace flowtest {
namespace {

struct Size {
    int width;
    int height;
};
// 16:9, 19.5:9, 4:3 and the smallest size.
constexpr Size SIZES[] = {{1280, 720}, {780, 360}, {1024, 768}, {320, 180}};

struct Box {
    glm::vec2 lo{1e9f};
    glm::vec2 hi{-1e9f};
    bool Empty() const { return lo.x > hi.x; }
    bool Meets(const engine::UiRect& r) const {
        return lo.x < r.Max().x && r.min.x < hi.x && lo.y < r.Max().y && r.min.y < hi.y;
    }
};

class ShowcaseTest : public FlowFixture {
  protected:
    /// Where the shown gun's meshes are drawn on screen, as a box of pixels.
    Box GunOnScreen() {
        Box box;
        const engine::Camera* camera = engine::Camera::Main(world);
        if (camera == nullptr) return box;
        Walk(*Rack().CurrentGun(), *camera, box);
        return box;
    }
    void Walk(engine::SceneObject& object, const engine::Camera& camera, Box& box) {
        if (!object.ActiveInHierarchy()) return;
        if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
            if (const auto mesh = renderer->Resolve()) {
                const glm::mat4 m = object.GetTransform().LocalToWorld();
                for (const engine::Vertex& v : mesh->vertices) {
                    const glm::vec3 p =
                        camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(v.position, 1.0f)));
                    box.lo = glm::min(box.lo, glm::vec2(p));
                    box.hi = glm::max(box.hi, glm::vec2(p));
                }
            }
        }
        for (engine::SceneObject* child : object.Children())
            Walk(*child, camera, box);
    }
    /// The drawn controls (widgets with a button, or inside one).
    std::vector<std::pair<std::string, engine::UiRect>> Controls() {
        std::vector<std::pair<std::string, engine::UiRect>> out;
        for (const engine::UiDrawItem& item : engine::UiSystem::Of(world).DrawList()) {
            for (const engine::SceneObject* at = item.object; at != nullptr; at = at->Parent()) {
                if (at->GetComponent<engine::Button>() != nullptr) {
                    out.emplace_back(at->Name(), item.rect);
                    break;
                }
            }
        }
        return out;
    }
    engine::UiRect Area(const char* panel) {
        engine::SceneObject* area = Object(panel)->FindChild("ShowcaseArea");
        return engine::ResolveRect(*area, engine::UiSystem::Of(world).ScreenSize());
    }
};

TEST_F(ShowcaseTest, TheTurningGunFillsTheFreeAreaAndNeverCrossesAMenuControl) {
    for (const Size& size : SIZES) {
        device.Resize(size.width, size.height);
        for (const char* panel : {"MainMenuPanel", "SelectWeaponPanel"}) {
            game::GameStatus::SetCanvasScreen("BackCanvas", panel);
            // The longest gun and a short one, seen from every side as the turntable turns.
            for (int gun : {10, 16, 8}) {
                Rack().ShowGun(gun);
                float widest = 0.0f;
                for (int turn = 0; turn < 12; ++turn) {
                    Seconds(0.75);  // 30 degrees of the turntable
                    const Box box = GunOnScreen();
                    const std::string where = std::string(panel) + " " +
                                              std::to_string(size.width) + "x" +
                                              std::to_string(size.height) + " gun " +
                                              std::to_string(gun) + " turn " + std::to_string(turn);
                    ASSERT_FALSE(box.Empty()) << where;
                    for (const auto& [name, rect] : Controls())
                        EXPECT_FALSE(box.Meets(rect)) << where << ": the gun crosses " << name;
                    const engine::UiRect area = Area(panel);
                    widest = std::max(widest, std::max((box.hi.x - box.lo.x) / area.size.x,
                                                       (box.hi.y - box.lo.y) / area.size.y));
                }
                // Somewhere in its turn the gun spans most of its area one way or the other.
                EXPECT_GT(widest, 0.5f) << panel << " gun " << gun << " at " << size.width;
            }
        }
    }
}

TEST_F(ShowcaseTest, BackFromTheFiringViewTheHintHasTheGunLastPlayedUnderIt) {
    ToSelection();
    Pick("Weapon11");
    Seconds(1.0);
    Press("BackButton");
    if (InterstitialShowing()) network->CloseInterstitial();
    Frames(2);
    ASSERT_EQ(game::GameStatus::CurrentScreen, "SelectWeaponPanel");
    ASSERT_NE(Object("PickHint"), nullptr);
    EXPECT_EQ(Rack().GetCurrentGunIndex(), 10);
    const Box box = GunOnScreen();
    ASSERT_FALSE(box.Empty()) << "the turntable is empty under \"TAP A WEAPON TO PICK IT\"";
    const engine::UiRect area = Area("SelectWeaponPanel");
    EXPECT_GE(box.lo.x, area.min.x - 1.0f);
    EXPECT_LE(box.hi.x, area.Max().x + 1.0f);
    // And it turns again.
    const glm::quat before = GunHolder()->GetTransform().LocalRotation();
    Seconds(0.5);
    EXPECT_NE(GunHolder()->GetTransform().LocalRotation(), before);
}

TEST_F(ShowcaseTest, AClickOnTheTurningGunEntersTheFiringViewAsASelectionControlDoes) {
    for (const char* panel : {"SelectWeaponPanel", "MainMenuPanel"}) {
        SCOPED_TRACE(panel);
        if (std::string(panel) == "SelectWeaponPanel") ToSelection();
        Frames(1);
        const int visits = game::GameStatus::GamePlayVisits;
        const Box box = GunOnScreen();
        const glm::vec2 at = (box.lo + box.hi) * 0.5f;
        Frame([at](engine::Input& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(0, true);
        });
        Up();
        Frames(1);
        EXPECT_EQ(PanelsShown(),
                  (std::vector<std::string>{"Canvas/HudPanel", "BackCanvas/GamePlayPanel"}));
        EXPECT_EQ(game::GameStatus::GamePlayVisits, visits + 1);
        EXPECT_FALSE(BannerShown());
        for (const auto& [name, rect] : Controls())
            EXPECT_EQ(name.rfind("Weapon", 0), std::string::npos) << name << " is still drawn";
        EXPECT_EQ(ModeLabel(), "SINGLE");
        Press("BackButton");
        if (InterstitialShowing()) network->CloseInterstitial();
        Frames(2);
        Press("BackButton");  // to the main menu
        Frames(2);
    }
    EXPECT_EQ(Errors(), 0) << ErrorLines();
}

}  // namespace
}  // namespace flowtest
