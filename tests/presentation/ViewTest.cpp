// The cameras and the turntable: one camera on in every view of the real scene, the turntable's
// turn, and the joystick turning the main camera.

#include "tests/presentation/PresentationFixture.h"

#include "game/presentation/CameraRotation.h"
#include "game/presentation/Rotator.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace presentationtest {
namespace {

class CameraTest : public PresentationFixture {};

TEST_F(CameraTest, ExactlyOneCameraIsOnInEveryView) {
    StartFromBoot();
    auto expectOnly = [this](const char* camera, const char* where) {
        EXPECT_EQ(CamerasOn(), 1) << where;
        EXPECT_EQ(MainCamera().Object().Name(), camera) << where;
    };
    expectOnly("SelectCamera", "main menu");
    ToSelection();
    expectOnly("SelectCamera", "selection");
    Press("Weapon1");
    Frames(1);
    expectOnly("CloseCamera", "firing view of gun 1");
    Press("NextGunButton");
    Frames(1);
    EXPECT_EQ(CamerasOn(), 1) << "after a gun switch";
    Press("BackButton");
    Frames(1);
    expectOnly("SelectCamera", "back on the selection");
    Press("Weapon11");
    Frames(1);
    expectOnly("FarCamera", "firing view of gun 11");

    // A click on the gun in the firing view turns the pick's camera on too; one stays on.
    Click(OnScreen(Gun()));
    Frames(1);
    expectOnly("FarCamera", "after a click pick in the firing view");
    EXPECT_EQ(Errors(), 0);
}

// Of the guns' shadows on the bench, the current gun's alone lies there in the firing view, turned
// as the gun holder turns; none shows elsewhere, and none is left behind by a switch.
TEST_F(CameraTest, TheCurrentGunsShadowAloneLiesOnTheBench) {
    StartFromBoot();
    const engine::SceneObject* range = world.Find("FiringRange");
    ASSERT_NE(range, nullptr);
    auto shown = [range] {
        std::vector<std::string> names;
        for (const engine::SceneObject* child : range->Children()) {
            if (child->ActiveSelf() && child->Name().ends_with(" Shadow"))
                names.push_back(child->Name());
        }
        return names;
    };
    auto currentShadow = [this] { return Gun().Name() + " Shadow"; };
    EXPECT_TRUE(shown().empty()) << "main menu";
    ToSelection();
    EXPECT_TRUE(shown().empty()) << "selection";
    Press("Weapon1");
    Frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{currentShadow()}) << "firing view of gun 1";
    const std::string first = currentShadow();
    Press("NextGunButton");
    Frames(1);
    EXPECT_NE(currentShadow(), first);
    EXPECT_EQ(shown(), std::vector<std::string>{currentShadow()}) << "after a gun switch";

    // The holder turned by hand: the shadow follows it on the next frame.
    engine::Transform& holder = world.Find("GunHolder")->GetTransform();
    holder.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)) *
                            holder.LocalRotation());
    Frames(1);
    const engine::SceneObject* shadow = range->FindChild(currentShadow());
    ASSERT_NE(shadow, nullptr);
    const float alike = std::abs(glm::dot(holder.Rotation(), shadow->GetTransform().Rotation()));
    EXPECT_GT(alike, 1.0f - 1e-6f) << "the shadow keeps the holder's turn";

    Press("BackButton");
    Frames(1);
    EXPECT_TRUE(shown().empty()) << "back on the selection";
    Press("Weapon11");
    Frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{currentShadow()}) << "firing view of gun 11";
    EXPECT_EQ(Errors(), 0);
}

class TurntableTest : public PresentationFixture {
  protected:
    /// Degrees the gun holder turns about its own vertical axis in one second of frames.
    float TurnInOneSecond() {
        engine::Transform& holder = world.Find("GunHolder")->GetTransform();
        const glm::quat before = holder.LocalRotation();
        Frames(60);
        const glm::quat turn = glm::inverse(before) * holder.LocalRotation();
        const float degrees = glm::degrees(glm::angle(turn));
        if (degrees < 1e-3f) return 0.0f;
        const glm::vec3 axis = glm::axis(turn);
        EXPECT_NEAR(std::abs(axis.y), 1.0f, 1e-4f) << "turned about another axis";
        return axis.y > 0.0f ? degrees : -degrees;
    }
};

struct TurnCase {
    float yaw;
    double timeScale;
    bool on;
    float degrees;
};

class TurnTableCases : public TurntableTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTableCases, TheGunHolderTurnsYawDegreesASecondWhileOn) {
    Load();
    auto* rotator = world.Find("GunHolder")->GetComponent<game::Rotator>();
    ASSERT_NE(rotator, nullptr);
    // The main menu's gun stands still; the selection's turntable turns.
    EXPECT_FALSE(rotator->Enabled()) << "the main menu rests";
    ToSelection();
    EXPECT_TRUE(rotator->Enabled()) << "the selection's turntable turns";
    const TurnCase c = GetParam();
    rotator->yaw = c.yaw;
    rotator->SetEnabled(c.on);
    world.SetTimeScale(c.timeScale);
    EXPECT_NEAR(TurnInOneSecond(), c.degrees, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnTableCases,
                         ::testing::Values(TurnCase{40.0f, 1.0, true, 40.0f},
                                           TurnCase{-25.0f, 1.0, true, -25.0f},
                                           TurnCase{0.0f, 1.0, true, 0.0f},
                                           TurnCase{40.0f, 0.0, true, 0.0f},
                                           TurnCase{40.0f, 1.0, false, 0.0f}));

TEST_F(TurntableTest, TheTurnKeepsTheTiltAboutTheOtherAxes) {
    Load();
    ToSelection();
    engine::Transform& holder = world.Find("GunHolder")->GetTransform();
    const glm::quat tilt = glm::angleAxis(glm::radians(20.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    holder.SetLocalRotation(tilt);
    Frames(60);
    // Still tilted by 20 degrees: its own up axis has turned about itself only.
    EXPECT_NEAR(glm::dot(holder.Up(), tilt * glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(tilt) * holder.LocalRotation())), 40.0f,
                0.05f);
}

// The scene leaves the joystick to the gun; the camera turn is checked on a camera of its own.
class CameraRotationTest : public PresentationFixture {
  protected:
    void SetUp() override {
        camera = world.CreateObject("Eye");
        camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        camera->AddComponent<engine::Camera>();
        camera->GetTransform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
        world.CreateObject("Turner")->AddComponent<game::CameraRotation>();
    }
    engine::SceneObject* camera = nullptr;
};

TEST_F(CameraRotationTest, FullDeflectionTurnsFiftyDegreesASecondAndRestOrPauseKeepsTheAngles) {
    struct Case {
        float vertical, horizontal;
        double timeScale;
        glm::vec3 turn;  ///< degrees over 30 frames
    };
    const Case cases[] = {{1.0f, 0.0f, 1.0, {25.0f, 0.0f, 0.0f}},
                          {0.0f, -1.0f, 1.0, {0.0f, -25.0f, 0.0f}},
                          {0.5f, 0.5f, 1.0, {12.5f, 12.5f, 0.0f}},
                          {0.0f, 0.0f, 1.0, {0.0f, 0.0f, 0.0f}},
                          {1.0f, 1.0f, 0.0, {0.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        camera->GetTransform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
        const glm::vec3 before = camera->GetTransform().LocalEulerAngles();
        world.SetTimeScale(c.timeScale);
        for (int i = 0; i < 30; ++i) {
            Frame([&c](engine::Input& in) {
                in.SetAxis("Vertical", c.vertical);
                in.SetAxis("Horizontal", c.horizontal);
            });
        }
        const glm::vec3 turned = camera->GetTransform().LocalEulerAngles() - before;
        EXPECT_NEAR(turned.x, c.turn.x, 0.01f) << c.vertical << " " << c.horizontal;
        EXPECT_NEAR(turned.y, c.turn.y, 0.01f) << c.vertical << " " << c.horizontal;
        EXPECT_NEAR(turned.z, c.turn.z, 0.01f) << c.vertical << " " << c.horizontal;
    }
}

}  // namespace
}  // namespace presentationtest
