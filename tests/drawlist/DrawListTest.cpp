// The draw list a platform is handed each frame: built by the world from the scene and the
// interface, the same list on every platform (this one is headless), with the ads layer's overlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adsdk/AdDisplay.h"
#include "engine/render/Camera.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/TestAdOverlay.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DrivenWorld.h"

namespace {

using engine::DrawList;
using engine::DrawPrimitive;

// The headless platform, keeping what it was handed to draw.
class RecordingPlatform : public platform::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    // The address is kept besides the copy so that a test can tell whether the platform got the
    // very list the world holds.
    void Render(const DrawList& frame, engine::Log& log) override {
        (void)log;
        handed = &frame;
        copy = frame;
        ++frames;
    }
    // A test clears draws to play a device that shows nothing; the world may then leave out
    // building the frame.
    bool DrawsFrames() const override { return draws; }
    bool draws = true;
    const DrawList* handed = nullptr;
    DrawList copy;
    int frames = 0;
};

// Sets up a world on the RecordingPlatform. A test builds its scene with Canvas and Widget, calls
// Frame to step once, and then reads both the returned list and what the device was handed.
class DrawListTest : public testsupport::DrivenWorldOn<RecordingPlatform> {
  protected:
    DrawListTest() : DrivenWorldOn({.deterministicJoins = false}) { engine::UiSystem::Of(world); }

    // A canvas with a higher sortOrder is painted later and so lies on top, whatever order the
    // canvases were created in.
    engine::SceneObject* Canvas(const char* name, int sortOrder) {
        engine::SceneObject* canvas = world.CreateObject(name);
        canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return canvas;
    }
    // Gives the object only its place and size. The caller adds the Image or Text that makes it
    // show something.
    engine::SceneObject* Widget(engine::SceneObject* parent, const char* name, glm::vec2 anchor,
                                glm::vec2 size) {
        engine::SceneObject* object = world.CreateObject(name, parent);
        object->AddComponent<engine::RectLayout>(engine::UiAnchors::At(anchor, size));
        return object;
    }
    // Returns a reference to the list the world keeps, not a copy, so finish with one frame before
    // asking for the next.
    const DrawList& Frame() {
        world.Step(1.0 / 60.0);
        return world.LastDrawList();
    }
};

// One widget may yield several primitives; they are returned in painting order. The pointers lead
// into the layer passed in and are good only as long as that list is unchanged. An empty result
// means the widget drew nothing.
std::vector<const DrawPrimitive*> From(const std::vector<DrawPrimitive>& layer,
                                       const std::string& source) {
    std::vector<const DrawPrimitive*> found;
    for (const DrawPrimitive& p : layer) {
        if (p.source == source) found.push_back(&p);
    }
    return found;
}

TEST_F(DrawListTest, ThePlatformIsHandedTheFramesListAndTheWorldKeepsIt) {
    engine::SceneObject* camera = world.CreateObject("Camera");
    camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera->GetTransform().SetLocalPosition({0.0f, 0.0f, -3.0f});
    camera->AddComponent<engine::Camera>();
    engine::SceneObject* box = world.CreateObject("Box");
    box->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    auto* mesh = box->AddComponent<engine::MeshRenderer>();
    mesh->mesh =
        std::make_shared<const engine::MeshData>(engine::MakeBox(glm::vec3(1), {1, 0, 0, 1}));
    mesh->tint = {0.5f, 0.5f, 0.5f, 1.0f};
    engine::SceneObject* hidden = world.CreateObject("Hidden");
    // Shares the visible box's mesh, so nothing but being inactive can keep this object out of the
    // list.
    hidden->AddComponent<engine::MeshRenderer>()->mesh = mesh->mesh;
    hidden->SetActive(false);

    const DrawList& frame = Frame();
    EXPECT_EQ(device.frames, 1);
    // Same address, so the list was passed on without a copy.
    EXPECT_EQ(device.handed, &frame);
    EXPECT_EQ(frame.frame, 0);
    EXPECT_EQ(frame.screen, glm::ivec2(device.ScreenWidth(), device.ScreenHeight()));
    EXPECT_TRUE(frame.camera.fromScene);
    EXPECT_EQ(frame.camera.view, engine::Camera::Main(world)->ViewMatrix());
    ASSERT_EQ(frame.meshes.size(), 1u) << "inactive objects show nothing";
    EXPECT_EQ(frame.meshes[0].source, "Box");
    // Compares the shared pointers: the list refers to the renderer's mesh and does not duplicate
    // its data.
    EXPECT_EQ(frame.meshes[0].mesh, mesh->mesh);
    // glm matrices are stored by column, and the fourth column holds the translation, here the
    // box's position.
    EXPECT_EQ(glm::vec3(frame.meshes[0].model[3]), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(frame.meshes[0].tint, mesh->tint);

    // Without a camera the view is the fallback one; a switched-off renderer shows nothing.
    camera->SetActive(false);
    // The box itself stays active this time; switching off the component alone has to be enough.
    mesh->SetEnabled(false);
    const DrawList& next = Frame();
    EXPECT_EQ(next.frame, 1);
    EXPECT_FALSE(next.camera.fromScene);
    EXPECT_TRUE(next.meshes.empty());
}

TEST_F(DrawListTest, AFrameNobodyReadsIsNotBuiltButADeviceThatDrawsAlwaysGetsOne) {
    engine::SceneObject* canvas = Canvas("Canvas", 0);
    Widget(canvas, "Button", {0.5f, 0.5f}, {100.0f, 40.0f})->AddComponent<engine::Image>();
    device.draws = false;
    // Now neither the device nor the world's keeper wants the frame, and only then is it left out.
    // The steps below turn on one of the two at a time and expect a built list each time.
    world.KeepDrawList(false);
    EXPECT_TRUE(Frame().front.empty()) << "a frame nobody reads was built";
    EXPECT_EQ(device.frames, 0);
    world.KeepDrawList(true);
    EXPECT_FALSE(From(Frame().front, "Button").empty()) << "a kept frame was not built";
    world.KeepDrawList(false);
    device.draws = true;
    // Compared with the count before the step, because the test makes no claim on whether the kept
    // frame above reached a device that does not draw.
    const int before = device.frames;
    EXPECT_FALSE(From(Frame().front, "Button").empty());
    EXPECT_EQ(device.frames, before + 1) << "a device that draws was handed no frame";
}

TEST_F(DrawListTest, WidgetsComeInCanvasOrderWithTheShapeTheirSpriteAsksFor) {
    auto& resources = engine::Resources::Get();
    // The glyph becomes a text primitive of its own, the last of the three that the plate yields
    // below.
    resources.RegisterSprite("Texture/TestPlate", {"Plate", {1, 0, 0, 1}, {0, 0, 0, 1}, "\u25B6"});
    engine::Sprite knob{"Knob", {1, 1, 1, 1}, {0, 0, 0, 1}, "", 64, 64, engine::SpriteShape::Round};
    resources.RegisterSprite("Texture/TestKnob", knob);
    // This canvas's widgets end up in the behind layer, those of the other two in front.
    engine::SceneObject* back = Canvas("BackCanvas", -1);
    Widget(back, "Backdrop", {0.5f, 0.5f}, {1280.0f, 720.0f})
        ->AddComponent<engine::Image>()
        ->color = {0.2f, 0.3f, 0.4f, 1.0f};
    Widget(back, "Stripe", {0.5f, 0.5f}, {100.0f, 10.0f})->AddComponent<engine::Image>();
    // Added first but sorted over the other front canvas.
    engine::SceneObject* top = Canvas("Top", 5);
    Widget(top, "Knob", {0.5f, 0.5f}, {80.0f, 60.0f})
        ->AddComponent<engine::Image>()
        ->SetSprite("Texture/TestKnob");
    engine::SceneObject* front = Canvas("Canvas", 0);
    Widget(front, "Plate", {0.2f, 0.2f}, {200.0f, 100.0f})
        ->AddComponent<engine::Image>()
        ->SetSprite("Texture/TestPlate");
    auto* label =
        Widget(front, "Label", {0.5f, 0.9f}, {300.0f, 50.0f})->AddComponent<engine::Text>();
    label->text = "x 30";
    label->alignment = engine::TextAlign::Right;
    Widget(front, "Empty", {0.5f, 0.5f}, {50.0f, 50.0f})->AddComponent<engine::Text>();

    const DrawList& frame = Frame();
    // The opaque full-screen backdrop first behind the view is the clear colour, not a quad.
    EXPECT_EQ(frame.clearColor, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    // Of the two widgets only the stripe remains, as the backdrop has become the clear colour.
    ASSERT_EQ(frame.behind.size(), 1u);
    EXPECT_EQ(frame.behind[0].source, "Stripe");

    std::vector<std::string> order;
    for (const DrawPrimitive& p : frame.front)
        order.push_back(p.source);
    // Plate is listed three times for its shadow, its body and its glyph, and these stay together
    // before the next widget.
    EXPECT_EQ(order, (std::vector<std::string>{"Plate", "Plate", "Plate", "Label", "Knob"}))
        << "an empty text shows nothing; the higher canvas comes last";

    // A raised plate: a shadow under it, a rounded rectangle, its glyph.
    const auto plate = From(frame.front, "Plate");
    ASSERT_EQ(plate.size(), 3u);
    // The sprite is pure red, so a red part of 0 tells the shadow from the plate's body.
    EXPECT_EQ(plate[0]->color.r, 0.0f);
    // y grows upwards, so the smaller value puts the shadow below the plate.
    EXPECT_LT(plate[0]->min.y, plate[1]->min.y);
    EXPECT_EQ(plate[1]->color, glm::vec4(1, 0, 0, 1));
    EXPECT_GT(plate[1]->radius, 0.0f);
    // The corners are rounded but stay under half the height, at which the ends would become half
    // circles.
    EXPECT_LT(plate[1]->radius, plate[1]->size.y * 0.5f);
    EXPECT_EQ(plate[2]->kind, DrawPrimitive::Kind::Text);
    EXPECT_EQ(plate[2]->text, "\u25B6");
    // A round sprite: no shadow, ends as round as its short side allows.
    const auto round = From(frame.front, "Knob");
    ASSERT_EQ(round.size(), 1u);
    // The knob is 80 by 60, so its height is the short side and half of it is the largest radius
    // that fits.
    EXPECT_FLOAT_EQ(round[0]->radius, round[0]->size.y * 0.5f);
    const auto text = From(frame.front, "Label");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->text, "x 30");
    EXPECT_EQ(text[0]->align, engine::DrawTextAlign::Right);
}

TEST_F(DrawListTest, OverlaysGoOverTheInterfaceAndTheInterfaceLabelsOverThem) {
    // Asked for before the step, yet it still has to come after the ads in the overlay. This one
    // call yields two text primitives, hence the repeated "fps 60" in the expected list.
    engine::ImmediateGui::Of(world).Label({10.0f, 20.0f, 200.0f, 30.0f}, "fps 60");
    adsdk::AdDisplay display;
    adsdk::BannerStrip banner;
    banner.shown = true;
    banner.position = adsdk::AdPosition::Top;
    display.banners.push_back(banner);
    adsdk::BannerStrip hiddenBanner;
    display.banners.push_back(hiddenBanner);
    // The painter holds display by reference: what the test changes in it later shows in the next
    // frame, and display has to outlive each step that paints.
    world.AddOverlayPainter(
        [&display](engine::DrawList& frame) { game::PaintTestAds(display, frame); });

    const DrawList& frame = Frame();
    ASSERT_FALSE(frame.overlay.empty());
    std::vector<std::string> texts;
    for (const DrawPrimitive& p : frame.overlay) {
        if (p.kind == DrawPrimitive::Kind::Text) texts.push_back(p.text);
    }
    // The badge and the unloaded banner's label both say so; the hidden banner shows nothing.
    EXPECT_EQ(texts, (std::vector<std::string>{"Test Ad", "Test Ad", "fps 60", "fps 60"}));
    // The shown banner's strip lies along the top edge of the screen.
    const DrawPrimitive& strip = frame.overlay.front();
    // With y growing upwards the top edge lies at the screen's height, so the strip's lower edge
    // plus its height must reach exactly that.
    EXPECT_FLOAT_EQ(strip.min.y + strip.size.y, static_cast<float>(frame.screen.y));

    // An interstitial covers the whole screen and shows where its close control takes taps.
    display.interstitial = adsdk::InterstitialScreen{"unit", {0.9f, 0.0f, 0.1f, 0.1f}};
    // No second painter is added; the one above runs again and now finds the interstitial in
    // display.
    const DrawList& covered = Frame();
    bool whole = false, close = false;
    for (const DrawPrimitive& p : covered.overlay) {
        // The flags gather over the whole overlay, so the covering quad and the close sign may
        // stand anywhere in the list.
        whole |= p.kind == DrawPrimitive::Kind::Quad && p.min == glm::vec2(0.0f) &&
                 p.size == glm::vec2(covered.screen);
        // The control's area begins at 0.9 of the width: on a screen 1000 wide the sign has to
        // start at 900 or further right.
        close |= p.text == "\u2715" && p.min.x >= 0.9f * static_cast<float>(covered.screen.x);
    }
    EXPECT_TRUE(whole);
    EXPECT_TRUE(close);
}

}  // namespace
