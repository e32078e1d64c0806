// The renderer drawn for real on the offscreen driver (Mesa llvmpipe on CI): a small scene with a
// mesh, a camera and both canvases, read back and checked pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <string>

#include "adsdk/AdNetwork.h"
#include "adsdk/AdRequest.h"
#include "adsdk/BannerView.h"
#include "adsdk/InterstitialAd.h"
#include "content/assets/ControlLooks.h"
#include "engine/render/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/audio/SoundData.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjectPicture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/TestAdOverlay.h"
#include "tests/render/OffscreenCheck.h"
#include "tests/render/Picture.h"
#include "tests/support/RunProcess.h"

namespace {

using rendertest::Picture;
using rendertest::Region;
using rendertest::Rgb;

constexpr int W = 320;
constexpr int H = 180;

// A colour well clear of the other two, as the scene tests' plain tints come out lit.
bool Reddish(Rgb c) {
    return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60;
}
bool Greenish(Rgb c) {
    return c.g > 120 && c.g > c.r + 60 && c.g > c.b + 60;
}
bool Bluish(Rgb c) {
    return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 60;
}

class RendererTest : public rendertest::OffscreenWorld<W, H> {
  protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (!Open()) return;
        engine::UiSystem::Of(*world_);
        folder_ = testsupport::FreshFolder("renderer");
    }

    engine::SceneObject* Canvas(const char* name, int sortOrder) {
        engine::SceneObject* canvas = world_->CreateObject(name);
        canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return canvas;
    }
    engine::SceneObject* Widget(engine::SceneObject* parent, const char* name, glm::vec2 anchor,
                                glm::vec2 size) {
        engine::SceneObject* object = world_->CreateObject(name, parent);
        object->AddComponent<engine::RectLayout>(engine::UiAnchors::At(anchor, size));
        return object;
    }
    /// A line of yellow text filling its own rectangle.
    engine::Text* YellowText(engine::SceneObject* parent, const char* name, glm::vec2 anchor,
                             glm::vec2 size, const char* text, int fontSize) {
        auto* label = Widget(parent, name, anchor, size)->AddComponent<engine::Text>();
        label->text = text;
        label->fontSize = fontSize;
        label->color = {1.0f, 1.0f, 0.0f, 1.0f};
        return label;
    }
    engine::SceneObject* Box(glm::vec3 position, glm::vec4 colour) {
        engine::SceneObject* box = world_->CreateObject("Box");
        box->GetTransform().SetLocalPosition(position);
        box->AddComponent<engine::MeshRenderer>()->mesh =
            std::make_shared<const engine::MeshData>(engine::MakeBox(glm::vec3(0.5f), colour));
        return box;
    }
    /// A white box `size` across, tinted where it is shown.
    static std::shared_ptr<const engine::MeshData> WhiteBox(float size) {
        return std::make_shared<const engine::MeshData>(
            engine::MakeBox(glm::vec3(size), {1.0f, 1.0f, 1.0f, 1.0f}));
    }
    /// An object showing `mesh` at `position`, scaled and tinted.
    engine::MeshRenderer* Shown(const std::shared_ptr<const engine::MeshData>& mesh,
                                glm::vec3 position, glm::vec3 scale, glm::vec4 tint,
                                const char* name = "Box") {
        engine::SceneObject* object = world_->CreateObject(name);
        object->GetTransform().SetLocalPosition(position);
        object->GetTransform().SetLocalScale(scale);
        auto* shown = object->AddComponent<engine::MeshRenderer>();
        shown->mesh = mesh;
        shown->tint = tint;
        return shown;
    }
    void MainCamera(glm::vec3 position) {
        engine::SceneObject* camera = world_->CreateObject("Camera");
        camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        camera->GetTransform().SetLocalPosition(position);
        camera->AddComponent<engine::Camera>();  // looks along +Z
    }
    /// Runs one frame and captures it.
    Picture Frame(const std::string& name) {
        const std::string path = folder_ + "/" + name + ".png";
        device_->CaptureFrame(path);
        world_->Step(1.0 / 60.0);
        return Picture(path);
    }

    std::string folder_;
};

TEST_F(RendererTest, MeshSitsBetweenTheBackCanvasAndTheFrontCanvas) {
    content::RegisterControlLooks();
    MainCamera({0.0f, 0.0f, -3.0f});
    Box({0.0f, 0.0f, 0.0f}, {0.1f, 0.8f, 0.1f, 1.0f});
    engine::SceneObject* back = Canvas("BackCanvas", -1);
    auto* backdrop =
        Widget(back, "Backdrop", {0.5f, 0.5f}, {1280.0f, 720.0f})->AddComponent<engine::Image>();
    backdrop->color = {0.0f, 0.0f, 0.8f, 1.0f};
    engine::SceneObject* front = Canvas("Canvas", 0);
    // A control in the top-left corner and a half-filled bar along the bottom, over the view.
    Widget(front, "FireButton", {0.15f, 0.8f}, {200.0f, 160.0f})
        ->AddComponent<engine::Image>()
        ->SetSprite("Texture/FireButtonOff");
    auto* bar = Widget(front, "Bar", {0.5f, 0.1f}, {1000.0f, 40.0f})->AddComponent<engine::Image>();
    bar->color = {1.0f, 1.0f, 1.0f, 1.0f};
    bar->type = engine::ImageType::Filled;
    bar->fillAmount = 0.5f;

    const Picture picture = Frame("layers");
    ASSERT_TRUE(picture.Ok());
    ASSERT_EQ(picture.Width(), W);
    ASSERT_EQ(picture.Height(), H);
    auto blue = [](Rgb c) { return c.b > 150 && c.r < 60 && c.g < 60; };
    const auto green = Greenish;
    auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    // The lit box covers the centre; the back canvas shows around it.
    EXPECT_GT(picture.Share({W / 2 - 10, H / 2 - 10, 20, 20}, green), 0.9);
    EXPECT_GT(picture.Share({W - 40, H / 2 - 10, 30, 20}, blue), 0.9);
    // The fire control is drawn in front, in its own red round its sight mark.
    EXPECT_GT(picture.Share({26, 19, 8, 6}, red), 0.9);
    // The bar shows its left half only.
    EXPECT_GT(picture.Share({40, H - 20, 70, 6}, white), 0.9);
    EXPECT_LT(picture.Share({175, H - 20, 70, 6}, white), 0.05);
}

// A first picture of nothing but interface (the splash) links none of the 3D view's programs:
// on a software driver they are most of the start-up's shader work. The next frame links them
// ahead of need, and a mesh that turns up later is drawn as one there from the first would be.
TEST_F(RendererTest, TheViewsProgramsWaitForTheFrameAfterAFirstPictureWithoutMeshes) {
    engine::SceneObject* front = Canvas("Canvas", 0);
    YellowText(front, "Title", {0.2f, 0.8f}, {400.0f, 160.0f}, "GUN", 140);
    const Picture first = Frame("interface-only");
    ASSERT_TRUE(first.Ok());
    auto yellow = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 80; };
    EXPECT_GT(first.Share({14, 16, 100, 40}, yellow), 0.1) << "the text is drawn";
    EXPECT_FALSE(device_->Renderer().SceneProgramsLinked());
    (void)Frame("second");
    EXPECT_TRUE(device_->Renderer().SceneProgramsLinked());

    MainCamera({0.0f, 0.0f, -3.0f});
    Box({0.0f, 0.0f, 0.0f}, {0.1f, 0.8f, 0.1f, 1.0f});
    const Picture later = Frame("mesh-later");
    ASSERT_TRUE(later.Ok());
    EXPECT_GT(later.Share({W / 2 - 10, H / 2 - 10, 20, 20}, Greenish), 0.9);
}

// An emissive mesh shows its own colour, only brought to the screen's gamma: no light, no
// highlight, every face alike; a lit one of the same colour beside it shades its faces apart.
TEST_F(RendererTest, AnEmissiveMeshShowsItsColourUnlitAndALitOneIsShaded) {
    MainCamera({0.0f, 0.0f, -3.0f});
    const glm::vec4 colour{0.5f, 0.25f, 0.1f, 1.0f};
    engine::MeshData glowing = engine::MakeBox(glm::vec3(0.4f), colour);
    glowing.emissive = true;
    engine::SceneObject* lamp = world_->CreateObject("Lamp");
    lamp->GetTransform().SetLocalPosition({-0.6f, 0.0f, 0.0f});
    lamp->AddComponent<engine::MeshRenderer>()->mesh =
        std::make_shared<const engine::MeshData>(std::move(glowing));
    engine::SceneObject* box = Box({0.6f, 0.0f, 0.0f}, colour);
    // Both turned to show two faces each, a corner towards the camera. The camera looks along
    // +Z, so the lamp shows on the right of the picture, the box on the left.
    for (engine::SceneObject* turned : {lamp, box})
        turned->GetTransform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    const Picture picture = Frame("emissive");
    ASSERT_TRUE(picture.Ok());
    auto near = [](Rgb a, Rgb b, int by) {
        return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
    };
    auto text = [](Rgb c) {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    };
    // 0.5, 0.25 and 0.1 to the power 1 / 2.2, in bytes; the driver's power is a close
    // approximation.
    const Rgb expected{186, 136, 90};
    const Rgb lampLeft = picture.At(W / 2 + 24, H / 2), lampRight = picture.At(W / 2 + 38, H / 2);
    EXPECT_TRUE(near(lampLeft, expected, 5)) << text(lampLeft);
    EXPECT_TRUE(near(lampLeft, lampRight, 0)) << text(lampLeft) << " / " << text(lampRight);
    const Rgb boxLeft = picture.At(W / 2 - 42, H / 2), boxRight = picture.At(W / 2 - 26, H / 2);
    EXPECT_FALSE(near(boxLeft, boxRight, 5))
        << "the lit box's faces: " << text(boxLeft) << " / " << text(boxRight);
}

// What the renderer says it submitted is what it drew: every instance of a shared mesh counted,
// the see-through ones and the interface as blended, a frame with more in it counting more.
TEST_F(RendererTest, TheFrameCountsTheTrianglesItSubmitsAndWhichAreBlended) {
    MainCamera({0.0f, 0.0f, -3.0f});
    const auto box = std::make_shared<const engine::MeshData>(
        engine::MakeBox(glm::vec3(0.3f), {0.8f, 0.2f, 0.2f, 1.0f}));
    const int64_t boxTriangles = static_cast<int64_t>(box->indices.size() / 3);
    ASSERT_EQ(boxTriangles, 12);
    for (const float x : {-0.8f, 0.0f, 0.8f})
        Shown(box, {x, 0.0f, 0.0f}, glm::vec3(1.0f), {1.0f, 1.0f, 1.0f, x > 0.5f ? 0.5f : 1.0f});
    ASSERT_TRUE(Frame("counted-scene").Ok());
    // Two opaque instances in one call, the see-through one in another.
    EXPECT_EQ(device_->LastDrawCalls(), 2);
    EXPECT_EQ(device_->LastTriangles(), 3 * boxTriangles);
    EXPECT_EQ(device_->LastBlendedDrawCalls(), 1);
    EXPECT_EQ(device_->LastBlendedTriangles(), boxTriangles);

    engine::SceneObject* front = Canvas("Canvas", 0);
    Widget(front, "Panel", {0.5f, 0.2f}, {400.0f, 100.0f})->AddComponent<engine::Image>()->color = {
        0.1f, 0.1f, 0.9f, 1.0f};
    ASSERT_TRUE(Frame("counted-interface").Ok());
    EXPECT_EQ(device_->LastDrawCalls(), 3);
    EXPECT_EQ(device_->LastTriangles(), 3 * boxTriangles + 2) << "the panel is one quad";
    EXPECT_EQ(device_->LastBlendedDrawCalls(), 2);
    EXPECT_EQ(device_->LastBlendedTriangles(), boxTriangles + 2);
}

// The benchmarks' floor draws again what the game recorded: the record must hold every triangle
// the frame handed over, where it was in the world and whether it was blended, and one frame only.
TEST_F(RendererTest, ARecordedFrameHoldsEveryTriangleItHandedOverAndOnlyThatFrame) {
    MainCamera({0.0f, 0.0f, -3.0f});
    const auto box = WhiteBox(0.3f);
    Shown(box, {-0.8f, 0.0f, 0.0f}, glm::vec3(1.0f), {1.0f, 0.0f, 0.0f, 1.0f});
    Shown(box, {0.8f, 0.0f, 0.0f}, glm::vec3(2.0f), {0.0f, 0.0f, 1.0f, 0.5f});
    Widget(Canvas("Canvas", 0), "Panel", {0.5f, 0.2f}, {400.0f, 100.0f})
        ->AddComponent<engine::Image>()
        ->color = {0.1f, 0.1f, 0.9f, 1.0f};
    const std::string path = folder_ + "/frame.txt";
    device_->RecordFrameGeometry(path);
    ASSERT_TRUE(Frame("recorded").Ok());

    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "gunsim frame 1");
    int64_t triangles = 0, blended = 0;
    glm::vec3 low(1e9f), high(-1e9f);  // of the opaque red box's corners
    glm::vec4 redColour(0.0f);
    bool ended = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "end") {
            ended = true;
            break;
        }
        const bool mesh = word == "mesh";
        if (!mesh && word != "ui") continue;
        std::string light, blend, depthPass;
        float shine = 0.0f;
        int64_t n = 0;
        if (mesh) words >> light >> blend >> shine;
        words >> n;
        ASSERT_TRUE(words) << line;
        triangles += n;
        if (!mesh || blend == "blended") blended += n;
        for (int64_t v = 0; v < 3 * n; ++v) {
            ASSERT_TRUE(std::getline(in, line));
            std::istringstream numbers(line);
            float x[10] = {};
            for (float& f : x)
                numbers >> f;
            if (mesh && blend == "opaque") {
                low = glm::min(low, glm::vec3(x[0], x[1], x[2]));
                high = glm::max(high, glm::vec3(x[0], x[1], x[2]));
                redColour = {x[6], x[7], x[8], x[9]};
            }
        }
    }
    EXPECT_TRUE(ended) << "the record ends with \"end\"";
    EXPECT_EQ(triangles, device_->LastTriangles());
    EXPECT_EQ(blended, device_->LastBlendedTriangles());
    // The red box in the world: 0.3 across about x = -0.8, its colour times its tint.
    EXPECT_NEAR(low.x, -0.95f, 1e-5f);
    EXPECT_NEAR(high.x, -0.65f, 1e-5f);
    EXPECT_NEAR(high.y - low.y, 0.3f, 1e-5f);
    EXPECT_EQ(redColour, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    std::filesystem::remove(path);
    ASSERT_TRUE(Frame("not-recorded").Ok());
    EXPECT_FALSE(std::filesystem::exists(path)) << "a record is of the one frame asked for";
}

// Where opaque meshes overlap, the nearest shows whichever was drawn first, and of two equally
// near ones the one drawn last, as it always did: the depth the lighting is tested against is
// the depth the meshes wrote, to the last bit.
TEST_F(RendererTest, OverlappingMeshesShowTheNearestAndOfEquallyNearOnesTheLastDrawn) {
    MainCamera({0.0f, 0.0f, -3.0f});
    const auto box = WhiteBox(0.6f);
    struct Placed {
        glm::vec3 position;
        glm::vec4 tint;
    };
    // Blue near the eye first, a larger red one behind it after; green over red at one place.
    const Placed placed[] = {
        {{-0.6f, 0.0f, -1.0f}, {0.1f, 0.1f, 0.9f, 1.0f}},
        {{-0.6f, 0.0f, 0.5f}, {0.9f, 0.1f, 0.1f, 1.0f}},
        {{0.6f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f}},
        {{0.6f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f}},
    };
    for (const Placed& p : placed)
        Shown(box, p.position, glm::vec3(p.position.z > 0.2f ? 2.0f : 1.0f), p.tint);
    const Picture shown = Frame("overlap");
    ASSERT_TRUE(shown.Ok());
    const auto red = Reddish, green = Greenish, blue = Bluish;
    // The camera looks along +Z: the boxes on -X stand on the right of the picture.
    const Region near{W / 2 + 35, H / 2 - 4, 8, 8};
    const Region same{W / 2 - 38, H / 2 - 4, 8, 8};
    EXPECT_GT(shown.Share(near, blue), 0.9) << "the near box, drawn first";
    EXPECT_EQ(shown.Share(near, red), 0.0);
    EXPECT_GT(shown.Share(same, green), 0.9) << "the later of two in one place";
    EXPECT_EQ(shown.Share(same, red), 0.0);
    // The red box behind shows round the near one.
    EXPECT_GT(shown.Share({W / 2 + 2, 100, 10, 12}, red), 0.9);
}

// Of two different meshes equally near, the one that came in later is drawn over, whatever
// their places in the scene's list: the order opaque meshes are drawn in was once that of the
// addresses of the renderer's records of them, which made single pixels of the same scene come
// out differently from run to run.
TEST_F(RendererTest, OfTwoEquallyNearMeshesTheOneThatCameInLaterShows) {
    MainCamera({0.0f, 0.0f, -3.0f});
    // First in the scene's list, but shown only from the second frame on.
    engine::MeshRenderer* red =
        Shown(WhiteBox(0.6f), {}, glm::vec3(1.0f), {0.9f, 0.1f, 0.1f, 1.0f});
    red->Object().SetActive(false);
    Shown(WhiteBox(0.6f), {}, glm::vec3(1.0f), {0.1f, 0.9f, 0.1f, 1.0f});
    const Region middle{W / 2 - 4, H / 2 - 4, 8, 8};
    const Picture first = Frame("green");
    ASSERT_TRUE(first.Ok());
    EXPECT_GT(first.Share(middle, Greenish), 0.9);

    red->Object().SetActive(true);
    const Picture both = Frame("red-after-green");
    ASSERT_TRUE(both.Ok());
    EXPECT_GT(both.Share(middle, Reddish), 0.9) << "the red one came in later";
    EXPECT_EQ(both.Share(middle, Greenish), 0.0);
}

// On llvmpipe the scene goes to the driver in parts, so that its raster threads work while the
// rest is still being drawn: a flush after the depth pass and one before the opaque mesh with the
// most triangles. A flush cannot change what is drawn; the test holds the renderer to that on a
// scene with each kind of thing in it, and checks that the parts are really made.
TEST_F(RendererTest, HandingTheSceneOverInPartsChangesNoPixel) {
    MainCamera({0.0f, 0.0f, -3.0f});
    Shown(WhiteBox(0.6f), {0.6f, 0.0f, 0.5f}, glm::vec3(2.0f), {0.9f, 0.1f, 0.1f, 1.0f});
    Shown(std::make_shared<const engine::MeshData>(
              engine::MakeSphere(0.5f, 24, 12, {1.0f, 1.0f, 1.0f, 1.0f})),
          {-0.4f, 0.1f, 0.0f}, glm::vec3(1.0f), {0.1f, 0.9f, 0.1f, 1.0f});
    Shown(WhiteBox(0.4f), {0.0f, -0.2f, -0.5f}, glm::vec3(1.0f), {0.1f, 0.1f, 0.9f, 0.5f});
    YellowText(Canvas("Front", 1), "Label", {0.5f, 0.9f}, {200.0f, 30.0f}, "Parts", 24);

    platform::GlRenderer& renderer = device_->Renderer();
    if (device_->GlRendererName().find("llvmpipe") != std::string::npos) {
        EXPECT_TRUE(renderer.HandsOverInParts()) << "llvmpipe is where it pays";
    }
    renderer.HandOverInParts(false);
    const Picture whole = Frame("whole");
    EXPECT_EQ(renderer.LastHandOvers(), 0);
    renderer.HandOverInParts(true);
    const Picture parts = Frame("parts");
    EXPECT_EQ(renderer.LastHandOvers(), 2) << "after the depth pass, before the sphere";
    ASSERT_TRUE(whole.Ok() && parts.Ok());
    EXPECT_GT(parts.Share({W / 2 + 20, H / 2 - 6, 12, 12}, Greenish), 0.9) << "the sphere drawn";
    EXPECT_EQ(parts.Changed(whole, whole.Whole(), 0), 0.0);
}

// A mesh wholly outside the view is not handed to the driver at all (casings fly past the viewer
// by the dozen); one that only starts outside it, however far its middle lies out, still is.
TEST_F(RendererTest, MeshesWhollyOutOfViewAreLeftOutAndNoPixelChanges) {
    MainCamera({0.0f, 0.0f, -3.0f});  // sees about 3.1 m either side and 1.7 m up at z = 0
    Shown(WhiteBox(0.6f), {}, glm::vec3(1.0f), {0.9f, 0.1f, 0.1f, 1.0f});
    // Out to one side, behind the viewer, and a see-through one over the top.
    Shown(WhiteBox(0.6f), {-6.0f, 0.0f, 0.0f}, glm::vec3(1.0f), {0.1f, 0.9f, 0.1f, 1.0f});
    Shown(WhiteBox(0.6f), {0.0f, 0.0f, -6.0f}, glm::vec3(1.0f), {0.1f, 0.9f, 0.1f, 1.0f});
    Shown(WhiteBox(0.6f), {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), {0.1f, 0.9f, 0.1f, 0.5f});
    // A bar from x = 1.5 to 7.5 (the left of the picture, the camera looking along +Z): its middle
    // is out of view, its near end is not.
    Shown(WhiteBox(0.2f), {4.5f, 0.0f, 0.0f}, {30.0f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.9f, 1.0f});

    platform::GlRenderer& renderer = device_->Renderer();
    renderer.LeaveOutWhatIsOutOfView(false);
    const Picture everything = Frame("everything");
    const int allCalls = device_->LastDrawCalls();
    const int64_t allTriangles = device_->LastTriangles();
    EXPECT_EQ(renderer.LastOutOfView(), 0);
    renderer.LeaveOutWhatIsOutOfView(true);
    const Picture inView = Frame("in-view");
    EXPECT_EQ(renderer.LastOutOfView(), 3);
    EXPECT_EQ(device_->LastDrawCalls(), allCalls - 3) << "each box its own mesh, its own call";
    EXPECT_EQ(device_->LastTriangles(), allTriangles - 36);
    ASSERT_TRUE(everything.Ok() && inView.Ok());
    EXPECT_GT(inView.Share({W / 2 - 4, H / 2 - 4, 8, 8}, Reddish), 0.9);
    EXPECT_GT(inView.Share({20, H / 2 - 1, 8, 2}, Bluish), 0.9) << "the bar's end is drawn";
    EXPECT_EQ(inView.Changed(everything, everything.Whole(), 0), 0.0);
}

// Things a few pixels across (casings, a bullet) stay out of the depth-only pass; they must
// still hide what is behind them and be hidden by what is in front, whichever is drawn first.
TEST_F(RendererTest, ASmallMeshHidesAndIsHiddenWhicheverIsDrawnFirst) {
    MainCamera({0.0f, 0.0f, -3.0f});
    const auto box = WhiteBox(0.06f);
    struct Placed {
        glm::vec3 position;
        float scale;
        glm::vec4 tint;
    };
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f}, blue{0.1f, 0.1f, 0.9f, 1.0f};
    // In the list's order, one mesh, so they are drawn in it: on the left of the picture a small
    // blue box before a large red wall behind it; on the right a large red wall before a small
    // blue box behind it, and a small blue box after a red wall in front of it.
    const Placed placed[] = {
        {{0.5f, 0.0f, 1.0f}, 1.0f, blue},   {{0.5f, 0.0f, 2.5f}, 12.0f, red},
        {{-0.5f, 0.3f, 0.5f}, 8.0f, red},   {{-0.5f, 0.3f, 1.0f}, 1.0f, blue},
        {{-0.5f, -0.3f, 1.0f}, 1.0f, blue}, {{-0.5f, -0.3f, 0.5f}, 8.0f, red},
    };
    for (const Placed& p : placed)
        Shown(box, p.position, glm::vec3(p.scale), p.tint);
    const Picture shown = Frame("small-mesh");
    ASSERT_TRUE(shown.Ok());
    const auto isRed = Reddish, isBlue = Bluish;
    // Where each small box's centre lands: 4 units from the eye, half a unit aside.
    const float focal = static_cast<float>(H) / 2.0f / std::tan(glm::radians(30.0f));
    auto centre = [&](glm::vec3 p) {
        const float d = p.z + 3.0f;
        return Region{static_cast<int>(std::lround(W / 2.0f - p.x / d * focal)) - 1,
                      static_cast<int>(std::lround(H / 2.0f - p.y / d * focal)) - 1, 2, 2};
    };
    EXPECT_EQ(shown.Share(centre(placed[0].position), isBlue), 1.0)
        << "a small box before the wall behind it";
    EXPECT_EQ(shown.Share(centre(placed[3].position), isRed), 1.0)
        << "a small box after the wall in front of it";
    EXPECT_EQ(shown.Share(centre(placed[4].position), isRed), 1.0)
        << "a small box before the wall in front of it";
    EXPECT_GT(shown.Share({W / 2 - 12, H / 2 - 3, 6, 6}, isRed), 0.9) << "the wall round it";
}

// The depth-only pass skips back faces; a sheet seen from behind (and a mirrored box, whose
// faces wind the other way) must still be drawn, over what is behind them.
TEST_F(RendererTest, ASheetSeenFromBehindAndAMirroredBoxStillHideWhatIsBehindThem) {
    MainCamera({0.0f, 0.0f, -3.0f});
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    auto sheet = std::make_shared<engine::MeshData>();
    // Its front faces away from the camera (down +Z): the camera sees its back.
    for (const glm::vec2 c : {glm::vec2(-0.3f, -0.3f), glm::vec2(0.3f, -0.3f),
                              glm::vec2(0.3f, 0.3f), glm::vec2(-0.3f, 0.3f)})
        sheet->vertices.push_back({{c.x, c.y, 0.0f}, {0.0f, 0.0f, 1.0f}, white});
    sheet->indices = {0, 1, 2, 0, 2, 3};
    const auto box = WhiteBox(0.6f);
    struct Placed {
        std::shared_ptr<const engine::MeshData> mesh;
        glm::vec3 position, scale;
        glm::vec4 tint;
    };
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f}, blue{0.1f, 0.1f, 0.9f, 1.0f};
    const Placed placed[] = {
        {box, {0.0f, 0.0f, 2.0f}, glm::vec3(6.0f, 2.0f, 0.2f), red},
        {sheet, {0.6f, 0.0f, 0.0f}, glm::vec3(1.0f), blue},
        {box, {-0.6f, 0.0f, 0.0f}, {-1.0f, 1.0f, 1.0f}, blue},
    };
    for (const Placed& p : placed)
        Shown(p.mesh, p.position, p.scale, p.tint, "Shape");
    const Picture shown = Frame("backs");
    ASSERT_TRUE(shown.Ok());
    const auto isRed = Reddish;
    // Blue tinted, however the light falls on it.
    auto isBlue = [](Rgb c) { return c.b > 100 && c.b > c.r + 20 && c.b > c.g + 20; };
    // +X lands on the left of the picture.
    EXPECT_GT(shown.Share({W / 2 - 38, H / 2 - 4, 8, 8}, isBlue), 0.9) << "the sheet's back";
    EXPECT_GT(shown.Share({W / 2 + 30, H / 2 - 4, 8, 8}, isBlue), 0.9) << "the mirrored box";
    EXPECT_GT(shown.Share({W / 2 - 4, H / 2 - 4, 8, 8}, isRed), 0.9) << "the wall between them";
}

// A picture of meshes (a long red bar seen from its side) on two interface images: drawn into its
// texture once, shown at its own proportions on both, and the frames after cost what they did.
TEST_F(RendererTest, ARenderTextureIsDrawnOnceAndShownAtItsProportionsWhereverItIsPlaced) {
    engine::SceneObject* bar = world_->CreateObject("Bar");
    bar->AddComponent<engine::MeshRenderer>()->mesh = std::make_shared<const engine::MeshData>(
        engine::MakeBox({0.2f, 0.2f, 1.6f}, {0.85f, 0.05f, 0.05f, 1.0f}));
    const std::shared_ptr<const engine::RenderTexture> picture =
        engine::PictureOf(*bar, engine::PictureView{});
    ASSERT_NE(picture, nullptr);
    bar->SetActive(false);  // in the pictures only
    EXPECT_GT(picture->size.x, picture->size.y * 4) << "the bar's side is long and thin";

    engine::SceneObject* back = Canvas("BackCanvas", -1);
    Widget(back, "Backdrop", {0.5f, 0.5f}, {1280.0f, 720.0f})
        ->AddComponent<engine::Image>()
        ->color = {0.0f, 0.0f, 0.8f, 1.0f};
    engine::SceneObject* front = Canvas("Canvas", 0);
    for (const auto& [name, x] : {std::pair{"Left", 0.25f}, std::pair{"Right", 0.75f}}) {
        Widget(front, name, {x, 0.5f}, {560.0f, 400.0f})
            ->AddComponent<engine::RawImage>()
            ->renderTexture = picture;
    }

    const Picture shown = Frame("pictures");
    ASSERT_TRUE(shown.Ok());
    auto red = [](Rgb c) { return c.r > 90 && c.r > c.g + 50 && c.r > c.b + 50; };
    auto blue = [](Rgb c) { return c.b > 150 && c.r < 60 && c.g < 60; };
    // Each image is 140x100 pixels; the bar fills its width and a thin band across its middle.
    for (const int centre : {W / 4, 3 * W / 4}) {
        SCOPED_TRACE(centre);
        EXPECT_GT(shown.Share({centre - 60, H / 2 - 3, 120, 6}, red), 0.9);
        EXPECT_GT(shown.Share({centre - 60, H / 2 - 45, 120, 20}, blue), 0.95) << "stretched";
    }
    EXPECT_EQ(device_->PicturesDrawn(), 1);
    world_->Step(1.0 / 60.0);
    const int calls = device_->LastDrawCalls();
    for (int i = 0; i < 3; ++i) {
        world_->Step(1.0 / 60.0);
        EXPECT_EQ(device_->LastDrawCalls(), calls);
    }
    EXPECT_EQ(device_->PicturesDrawn(), 1) << "drawn once, not every frame";
}

TEST_F(RendererTest, SpriteStandsInTheViewInItsColourAndFades) {
    MainCamera({0.0f, 0.0f, -3.0f});
    engine::Resources::Get().RegisterSprite(
        "Texture/TestCard", {"TestCard", {1.0f, 0.0f, 1.0f, 1.0f}, {}, "", 100, 100});
    engine::SceneObject* card = world_->CreateObject("Logo");
    auto* sprite = card->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Resources::Get().LoadSprite("Texture/TestCard");
    const Picture shown = Frame("card");
    auto magenta = [](Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; };
    EXPECT_GT(shown.Share({W / 2 - 10, H / 2 - 10, 20, 20}, magenta), 0.9);
    EXPECT_EQ(shown.Share({0, 0, 40, 40}, magenta), 0.0);
    sprite->color.a = 0.0f;  // faded out
    const Picture faded = Frame("faded");
    EXPECT_EQ(faded.Share(faded.Whole(), magenta), 0.0);
}

TEST_F(RendererTest, TextIsDrawnInItsColourInsideItsRectangle) {
    engine::SceneObject* front = Canvas("Canvas", 0);
    auto* text = YellowText(front, "Counter", {0.5f, 0.5f}, {600.0f, 200.0f}, "x 30", 160);
    const Picture before = Frame("text30");
    text->text = "x 29";
    const Picture after = Frame("text29");
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; };
    const Region area{W / 2 - 75, H / 2 - 25, 150, 50};
    EXPECT_GT(before.Share(area, yellow), 0.05);
    EXPECT_LT(before.Share(area, yellow), 0.6);
    EXPECT_EQ(before.Share({0, 0, W, 30}, yellow), 0.0);
    // Another number, other pixels, in the same place.
    EXPECT_GT(before.Changed(after, area), 0.01);
}

// Boxes and glyphs go out in runs of their own kind, each with its own shader: the layer's order
// still decides what is drawn over what, so a box laid after a text covers it and the text
// still shows over the box laid before it.
TEST_F(RendererTest, BoxesAndTextBlendInTheLayersOrder) {
    engine::SceneObject* front = Canvas("Canvas", 0);
    Widget(front, "Under", {0.5f, 0.5f}, {600.0f, 200.0f})->AddComponent<engine::Image>()->color = {
        0.1f, 0.1f, 0.9f, 1.0f};
    YellowText(front, "Label", {0.5f, 0.5f}, {600.0f, 200.0f}, "HHHH", 160);
    // Over the right of the text only.
    Widget(front, "Over", {0.6f, 0.5f}, {200.0f, 200.0f})->AddComponent<engine::Image>()->color = {
        0.9f, 0.1f, 0.1f, 1.0f};
    const Picture shot = Frame("kinds-in-order");
    ASSERT_TRUE(shot.Ok());
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; };
    auto blue = [](Rgb c) { return c.b > 180 && c.r < 60; };
    auto red = [](Rgb c) { return c.r > 180 && c.g < 60 && c.b < 60; };
    // At this size the canvas draws a quarter of a pixel a unit: the text spans about 102 to
    // 218 across, 70 to 110 down, the box over it 167 to 217.
    const Region left{105, 75, 55, 30};
    const Region right{172, 75, 40, 30};
    EXPECT_GT(shot.Share(left, yellow), 0.1) << "the text shows over the box under it";
    EXPECT_GT(shot.Share(left, blue), 0.1);
    EXPECT_EQ(shot.Share(right, yellow), 0.0) << "the box laid after the text covers it";
    EXPECT_EQ(shot.Share(right, red), 1.0);
}

// The renderer keeps each layer's laid-out interface from the last frame and lays out again only
// what changed: a frame like the last, a changed one, and the first again read back exactly.
TEST_F(RendererTest, TheInterfaceIsLaidOutAgainWhereItChangedAndKeptWhereNot) {
    engine::SceneObject* front = Canvas("Canvas", 0);
    auto* text = YellowText(front, "Counter", {0.5f, 0.5f}, {600.0f, 200.0f}, "x 30", 160);
    engine::SceneObject* plate = Widget(front, "Plate", {0.2f, 0.8f}, {200.0f, 100.0f});
    plate->AddComponent<engine::Image>()->color = {0.2f, 0.4f, 1.0f, 1.0f};
    auto* place = plate->GetComponent<engine::RectLayout>();
    const Region all{0, 0, W, H};
    const Picture first = Frame("first");
    EXPECT_EQ(first.Changed(Frame("same"), all, 0), 0.0) << "a frame like the last";
    text->text = "x 29";
    place->position = {120.0f, -60.0f};
    const Picture changed = Frame("changed");
    EXPECT_GT(first.Changed(changed, all, 0), 0.0) << "the changed text and plate are drawn";
    text->text = "x 30";
    place->position = {0.0f, 0.0f};
    EXPECT_EQ(first.Changed(Frame("first-again"), all, 0), 0.0) << "back as it was";
}

// The glyph atlas starts again when it is full, and every glyph's place changes. A frame whose
// text fills it part way through must not leave the kept interface pointing at the old places:
// a label laid out before the atlas started again is drawn as it was once the crowd has gone
// (it lost letters for good: a "BACK" button read "ACK" after an hour of play).
TEST_F(RendererTest, TextKeptFromFrameToFrameSurvivesTheGlyphAtlasStartingAgain) {
    engine::SceneObject* front = Canvas("Canvas", 0);
    YellowText(front, "Label", {0.3f, 0.3f}, {600.0f, 200.0f}, "BACK", 160);
    const Region all{0, 0, W, H};
    const Picture before = Frame("label");
    // Sixty-two glyphs at the largest size fill the atlas, after the label in the same layer.
    auto* crowd =
        Widget(front, "Crowd", {0.5f, 0.9f}, {1280.0f, 100.0f})->AddComponent<engine::Text>();
    crowd->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    crowd->fontSize = 1600;
    Frame("crowded");
    crowd->Object().SetActive(false);
    Frame("settling");
    EXPECT_EQ(before.Changed(Frame("after"), all, 0), 0.0) << "the label as it was";
}

// A layer that shrinks for a frame and grows again (a panel over the firing view, then the view
// back) is drawn as it was: the places past the short frame's end do not keep the vertices of
// the frame before it (labels lost letters for good: "BACK" read "ACK", arrows went blank).
TEST_F(RendererTest, ALayerThatShrinksAndGrowsAgainIsDrawnAsItWas) {
    engine::SceneObject* front = Canvas("Canvas", 0);
    std::vector<engine::SceneObject*> labels;
    const char* words[] = {"ONE", "TWO", "BACK"};
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{0.5f, 0.2f + 0.3f * static_cast<float>(i)};
        labels.push_back(
            &YellowText(front, words[i], at, {600.0f, 150.0f}, words[i], 120)->Object());
    }
    const Region all{0, 0, W, H};
    const Picture full = Frame("full");
    labels[0]->SetActive(false);
    labels[1]->SetActive(false);
    Frame("short");
    labels[0]->SetActive(true);
    labels[1]->SetActive(true);
    EXPECT_EQ(full.Changed(Frame("full-again"), all, 0), 0.0) << "every label as it was";
}

TEST_F(RendererTest, ScreenshotIsTheFrameAtFourTimesTheSize) {
    MainCamera({0.0f, 0.0f, -3.0f});
    Box({0.0f, 0.0f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
    const std::string path = folder_ + "/large.png";
    device_->RequestScreenshot(path, 4);
    const Picture normal = Frame("normal");
    const Picture large(path);
    ASSERT_TRUE(large.Ok());
    EXPECT_EQ(large.Width(), 4 * W);
    EXPECT_EQ(large.Height(), 4 * H);
    auto red = [](Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; };
    EXPECT_GT(large.Share({4 * W / 2 - 40, 4 * H / 2 - 40, 80, 80}, red), 0.9);
    EXPECT_GT(normal.Share({W / 2 - 10, H / 2 - 10, 20, 20}, red), 0.9);
    // The same picture: the box covers the same share of both.
    EXPECT_NEAR(large.Share(large.Whole(), red), normal.Share(normal.Whole(), red), 0.01);
    ASSERT_EQ(device_->Record().screenshots.size(), 1u);
    EXPECT_EQ(device_->Record().screenshots[0].superSize, 4);
}

TEST_F(RendererTest, AFailedScreenshotIsOneErrorLineAndTheGameGoesOn) {
    auto sink = std::make_shared<engine::MemorySink>();
    log_.AddSink(sink);
    device_->RequestScreenshot(folder_ + "/no/such/folder/shot.png", 4);
    const Picture picture = Frame("after");
    EXPECT_TRUE(picture.Ok());
    EXPECT_EQ(sink->CountLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(sink->Contains("shot.png"));
}

TEST_F(RendererTest, TestAdsAreDrawnOverTheGameAndMarkedAsTestAds) {
    auto network = std::make_shared<adsdk::AdNetwork>();
    adsdk::AdNetwork::SetDefault(network);
    // The ads layer paints its ads into the frame, as the game's wiring has it do.
    game::AddTestAdOverlay(*world_);
    engine::SceneObject* back = Canvas("BackCanvas", -1);
    Widget(back, "Backdrop", {0.5f, 0.5f}, {1280.0f, 720.0f})
        ->AddComponent<engine::Image>()
        ->color = {0, 0, 0, 1};
    const Picture plain = Frame("no-ads");

    adsdk::BannerView banner("banner", adsdk::AdSize::SmartBanner(), adsdk::AdPosition::Bottom,
                             network);
    banner.LoadAd(adsdk::AdRequest::Builder().Build());
    banner.Show();
    network->DeliverDue(network->Now() + 60.0);
    ASSERT_TRUE(banner.IsOnScreen());
    const Picture withBanner = Frame("banner");
    const int strip = network->Display().banners.at(0).size.HeightOn(H);
    ASSERT_GT(strip, 4);
    // A light strip along the bottom edge, with the blue "Test Ad" badge in it; the top untouched.
    auto light = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 190; };
    auto badgeBlue = [](Rgb c) { return c.b > 170 && c.r < 80; };
    EXPECT_GT(withBanner.Share({0, H - strip + 2, W, strip - 4}, light), 0.4);
    EXPECT_GT(withBanner.Share({0, H - strip, W / 3, strip}, badgeBlue), 0.05);
    EXPECT_EQ(withBanner.Changed(plain, {0, 0, W, H - strip - 2}), 0.0);

    adsdk::InterstitialAd interstitial("interstitial", network);
    interstitial.LoadAd(adsdk::AdRequest::Builder().Build());
    network->DeliverDue(network->Now() + 60.0);
    ASSERT_TRUE(interstitial.IsLoaded());
    interstitial.Show();
    network->DeliverDue(network->Now() + 60.0);
    ASSERT_TRUE(network->Display().interstitial.has_value());
    const Picture full = Frame("interstitial");
    // Covers the whole game, with its close control where the network takes the taps.
    EXPECT_LT(full.Share(full.Whole(), [](Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }), 0.01);
    const adsdk::NormalizedRect close = network->Display().interstitial->closeButton;
    const Region closeArea{static_cast<int>(close.x * W), static_cast<int>(close.y * H),
                           static_cast<int>(close.width * W), static_cast<int>(close.height * H)};
    EXPECT_GT(full.Share(closeArea, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }),
              0.05);
    EXPECT_GT(
        full.Share({W / 4, H / 3, W / 2, H / 3}, [](Rgb c) { return c.r > 230 && c.g > 230; }),
        0.02)
        << "the \"Test Ad\" title";
}

TEST_F(RendererTest, VibrationShakesTheViewForAMomentThenItSettles) {
    MainCamera({0.0f, 0.0f, -3.0f});
    Box({0.0f, 0.0f, 0.0f}, {0.9f, 0.9f, 0.9f, 1.0f});
    const Picture still = Frame("still");
    device_->Vibrate();
    const Picture shaken = Frame("shaken");
    for (int k = 0; k < 15; ++k)
        world_->Step(1.0 / 60.0);
    const Picture settled = Frame("settled");
    EXPECT_GT(shaken.Changed(still, still.Whole()), 0.002);
    EXPECT_EQ(settled.Changed(still, still.Whole()), 0.0);
    EXPECT_EQ(device_->Record().vibrations, 1);
}

TEST_F(RendererTest, KeysMouseAndTouchesReachTheInputInScreenPixels) {
    engine::Input input;
    auto key = [](SDL_Keycode code, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    };
    key(SDLK_ESCAPE, SDL_KEYDOWN);
    key(SDLK_DELETE, SDL_KEYDOWN);
    key(SDLK_j, SDL_KEYDOWN);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    SDL_PushEvent(&click);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    SDL_PushEvent(&finger);
    device_->PollInput(*world_, input);
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_TRUE(input.GetKeyDown("Delete"));
    EXPECT_TRUE(input.GetKeyDown("J"));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Origin bottom left, as the game's screen coordinates go.
    EXPECT_NEAR(input.MousePosition().x, 10.5f, 0.01f);
    EXPECT_NEAR(input.MousePosition().y, static_cast<float>(H) - 20.5f, 0.01f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_NEAR(input.GetTouch(0).position.x, 0.25f * W, 0.01f);
    EXPECT_NEAR(input.GetTouch(0).position.y, 0.25f * H, 0.01f);

    // F11 toggles full screen for the player; the game sees the new state.
    const bool before = device_->IsFullScreen();
    key(SDLK_F11, SDL_KEYDOWN);
    device_->PollInput(*world_, input);
    EXPECT_NE(device_->IsFullScreen(), before);
}

TEST_F(RendererTest, SoundsPlayFromMemoryOnTheirSourcesVoice) {
    auto data = std::make_shared<engine::SoundData>();
    data->samples.assign(4410, 1000);
    engine::AudioClip clip{"Tone", data->LengthSeconds(), data};
    device_->PlaySound(1, clip, false, 1.0f);
    device_->PlaySound(1, clip, true, 0.5f);   // restarts on the same voice
    device_->PlaySound(2, clip, false, 2.0f);  // a volume out of range is clamped
    device_->StopSound(1);
    device_->StopSound(3);  // a source that never played
    engine::AudioClip empty{"Nothing", 0.0, nullptr};
    device_->PlaySound(4, empty, false, 1.0f);
    EXPECT_EQ(device_->Record().soundsStarted, 4);
}

}  // namespace
