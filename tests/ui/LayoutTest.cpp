// Rectangles against the screen: anchors, pivot, size and offsets, and the canvas scale, so one
// layout lands in the same place on 16:9 phones and desktop windows.

#include "tests/ui/UiFixture.h"

#include <cmath>

namespace {

using engine::UiAnchors;
using engine::UiRect;

// Compares each number separately, to a thousandth of a pixel, so a failure shows which edge or
// extent is off.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST(LayoutTest, AnchorsPivotSizeAndPositionResolveInsideTheParent) {
    // The parent spans x 100 to 500 and y 50 to 250, so its centre is (300, 150) and its (1, 1)
    // corner is (500, 250). The expected corners below follow from these.
    const UiRect parent{{100.0f, 50.0f}, {400.0f, 200.0f}};
    struct Case {
        const char* what;
        UiAnchors anchors;
        glm::vec2 min, size;
    };
    // The anchor point (500, 250) moves by the offset to (490, 240). With the pivot at (0, 0) that
    // point is the box's own minimum corner, so no half size is taken off.
    UiAnchors bottomLeftPivot = UiAnchors::At({1.0f, 1.0f}, {40.0f, 20.0f}, {-10.0f, -10.0f});
    bottomLeftPivot.pivot = {0.0f, 0.0f};
    UiAnchors inset = UiAnchors::Stretch();
    // On a stretched rectangle, size is added to the anchors' span: 400 - 20 = 380 wide and 200 -
    // 40 = 160 high. The central pivot shares the loss between both sides, which moves the minimum
    // to (110, 70).
    inset.size = {-20.0f, -40.0f};
    UiAnchors leftHalf = UiAnchors::Stretch();
    leftHalf.anchorMax = {0.5f, 1.0f};
    const Case cases[] = {
        {"stretch fills", UiAnchors::Stretch(), {100.0f, 50.0f}, {400.0f, 200.0f}},
        {"centred box",
         UiAnchors::At({0.5f, 0.5f}, {40.0f, 20.0f}),
         {280.0f, 140.0f},
         {40.0f, 20.0f}},
        {"box moved by offset",
         UiAnchors::At({0.5f, 0.5f}, {40.0f, 20.0f}, {10.0f, -5.0f}),
         {290.0f, 135.0f},
         {40.0f, 20.0f}},
        {"pivot at its corner", bottomLeftPivot, {490.0f, 240.0f}, {40.0f, 20.0f}},
        {"stretch with inset", inset, {110.0f, 70.0f}, {380.0f, 160.0f}},
        {"left half", leftHalf, {100.0f, 50.0f}, {200.0f, 200.0f}},
    };
    // At scale 1 reference pixels equal screen pixels. The centred box, for example, starts at 300
    // - 20 = 280 and 150 - 10 = 140.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRect(c.anchors.Resolve(parent, 1.0f), c.min, c.size);
    }
    // Scale applies to pixel sizes and offsets, never to the anchors' span.
    ExpectRect(UiAnchors::At({0.5f, 0.5f}, {40.0f, 20.0f}, {10.0f, 0.0f}).Resolve(parent, 2.0f),
               {280.0f, 130.0f}, {80.0f, 40.0f});
    // A size that shrinks below nothing gives an empty rectangle, not a flipped one.
    UiAnchors collapsed = UiAnchors::Stretch();
    // The span is 400 wide, so the sum would be -600; the width must stop at 0.
    collapsed.size = {-1000.0f, 0.0f};
    EXPECT_EQ(collapsed.Resolve(parent, 1.0f).size.x, 0.0f);
}

TEST(LayoutTest, ACanvasScalesReferencePixelsSoTheLayoutKeepsItsPlaceOnOtherScreens) {
    engine::Canvas canvas;  // 1280 x 720 reference, matched by height
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    // Matching by height uses only screen height over 720, so 1920 x 1080 and the wider 2340 x
    // 1080 both give 1.5.
    for (const Case& c : {Case{{1280.0f, 720.0f}, 1.0f}, Case{{1920.0f, 1080.0f}, 1.5f},
                          Case{{640.0f, 360.0f}, 0.5f}, Case{{2340.0f, 1080.0f}, 1.5f}}) {
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f);
    }
    // At 0 only the width counts: 2560 / 1280 = 2, although the height alone would give 1.
    canvas.matchHeight = 0.0f;
    EXPECT_NEAR(canvas.ScaleFactor({2560.0f, 720.0f}), 2.0f, 1e-5f);
    canvas.matchHeight = 0.5f;  // halfway in log space: sqrt(2 * 1)
    EXPECT_NEAR(canvas.ScaleFactor({2560.0f, 720.0f}), std::sqrt(2.0f), 1e-5f);
}

class ScreenLayoutTest : public uitest::UiFixture {};

// Covers the whole chain: box in group, group in panel, panel in canvas, canvas on the screen.
TEST_F(ScreenLayoutTest, ARectResolvesThroughItsParentsToTheCanvasAndTheScreen) {
    engine::SceneObject* canvas = AddCanvas("Canvas", 0);
    engine::SceneObject* panel = world.CreateObject("Panel", canvas);
    UiAnchors rightHalf = UiAnchors::Stretch();
    // The panel takes x 640 to 1280 of a 1280 wide screen, so its horizontal middle is 960.
    rightHalf.anchorMin = {0.5f, 0.0f};
    panel->AddComponent<engine::RectLayout>(rightHalf);
    engine::SceneObject* group =
        world.CreateObject("Group", panel);  // no layout: takes the panel's
    engine::SceneObject* box = world.CreateObject("Box", group);
    // Anchored to the middle of the panel's top edge and moved down by half its height, the box
    // touches that edge. Its centre is (960, 720 - 25), so its minimum is (910, 670). At scale 1.5
    // the centre is (1440, 1042.5) and the minimum (1365, 1005).
    box->AddComponent<engine::RectLayout>(
        UiAnchors::At({0.5f, 1.0f}, {100.0f, 50.0f}, {0.0f, -25.0f}));

    ExpectRect(engine::ResolveRect(*box, {1280.0f, 720.0f}), {910.0f, 670.0f}, {100.0f, 50.0f});
    // A full-HD screen: the same place in proportion.
    ExpectRect(engine::ResolveRect(*box, {1920.0f, 1080.0f}), {1365.0f, 1005.0f}, {150.0f, 75.0f});
    // Outside any canvas: the whole screen.
    ExpectRect(engine::ResolveRect(*world.CreateObject("Loose"), {1280.0f, 720.0f}), {0.0f, 0.0f},
               {1280.0f, 720.0f});
    const auto centre = Ui().ControlCentre("Box");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 960.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 695.0f, 1e-3f);
    // Switching off the parent is enough: the box itself stays active, yet it no longer has a
    // place on screen.
    group->SetActive(false);
    EXPECT_FALSE(Ui().ControlCentre("Box").has_value());
}

TEST_F(ScreenLayoutTest, TheDrawListRunsBackToFrontByCanvasOrderThenHierarchy) {
    // The front canvas is made first on purpose, so creation order alone would give the wrong
    // list.
    engine::SceneObject* front = AddCanvas("Canvas", 0);
    engine::SceneObject* back = AddCanvas("BackCanvas", -1);
    AddButton(front, "F1", {10.0f, 10.0f}, {10.0f, 10.0f});
    AddButton(back, "B1", {10.0f, 10.0f}, {10.0f, 10.0f});
    engine::SceneObject* b2 = AddButton(back, "B2", {10.0f, 10.0f}, {10.0f, 10.0f});
    // A child is drawn after its parent, so the label comes over B2 and takes the back mark from
    // its canvas.
    auto* label = world.CreateObject("Label", b2)->AddComponent<engine::Text>();
    label->text = "hi";
    engine::SceneObject* hidden = AddButton(front, "Hidden", {10.0f, 10.0f}, {10.0f, 10.0f});
    // Two ways to drop out of the list: an inactive object, and an active one whose image is
    // disabled.
    hidden->SetActive(false);
    engine::SceneObject* noImage = AddButton(front, "Off", {10.0f, 10.0f}, {10.0f, 10.0f});
    noImage->GetComponent<engine::Image>()->SetEnabled(false);

    std::string order;
    for (const engine::UiDrawItem& item : Ui().DrawList()) {
        order += item.object->Name() + (item.behindScene ? "(back) " : " ");
    }
    // The canvas with order -1 is marked as behind the scene, the one with order 0 is not. Neither
    // Hidden nor Off may appear.
    EXPECT_EQ(order, "B1(back) B2(back) Label(back) F1 ");
}

TEST(ImageFillTest, AFilledImageShowsAtMostAFullBarAndASimpleOneAlwaysShowsAll) {
    engine::Image image;
    image.type = engine::ImageType::Filled;
    struct Case {
        float amount, shown;
    };
    for (const Case& c :
         {Case{0.25f, 0.25f}, Case{1.03f, 1.0f}, Case{-0.2f, 0.0f}, Case{1.0f, 1.0f}}) {
        // The stored amount is left as set; only the shown value is held between 0 and 1, so 1.03
        // shows 1 and -0.2 shows 0.
        image.fillAmount = c.amount;
        EXPECT_FLOAT_EQ(image.ShownFill(), c.shown) << c.amount;
    }
    // A simple image ignores fillAmount, so 0.1 still shows everything.
    image.type = engine::ImageType::Simple;
    image.fillAmount = 0.1f;
    EXPECT_FLOAT_EQ(image.ShownFill(), 1.0f);
}

}  // namespace
