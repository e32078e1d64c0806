// The small pieces: seeded random numbers, the log's lines, transforms, input edges and audio
// sources whose playing state follows the clip.

#include <glm/gtc/quaternion.hpp>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

// Checks each part by its visible results. The random and input tests work on objects of their
// own, while most others use the EngineFixture world, where Frames makes time pass and the memory
// sink and the device record show what happened. The order of calls matters: BeginFrame is what
// ends an input edge, and a sound only gets nearer its end when frames run.
TEST(RandomTest, SameSeedSameSequenceAndBoundsHold) {
    engine::Random a(42);
    engine::Random b(42);
    engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Drawn once and kept, because a second call would move this generator ahead of the other
        // two.
        const uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        // Single values may agree between the seeds; the test fails only if all 100 do.
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float r = a.Range(1.5f, 2.5f);
        ASSERT_GE(r, 1.5f);
        // The float range may return its upper bound, while RangeInt below never does: 3 to 7
        // gives 3, 4, 5 or 6.
        ASSERT_LE(r, 2.5f);
        const int n = a.RangeInt(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        seen.insert(n);
    }
    // With 2000 draws over four values each one turns up, and the fixed seed makes the outcome the
    // same at each run.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(a.RangeInt(5, 5), 5);
    // An empty or reversed range gives the lower bound instead of failing, so 5 to 2 yields 5.
    EXPECT_EQ(a.RangeInt(5, 2), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

class CoreDataTest : public EngineFixture {};

TEST_F(CoreDataTest, LogLinesCarryTheirFrameAndPassTheLevelFilter) {
    // Three frames have run, so the lines logged next begin with 3.
    Frames(3);
    log.SetMinLevel(engine::LogLevel::Info);
    log.Debug("hidden");
    log.Info("shown");
    log.Error("broken");
    const auto lines = memory->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(engine::FormatLogLine(lines[0]), "3\tinfo\tshown");
    EXPECT_EQ(engine::FormatLogLine(lines[1]), "3\terror\tbroken");
    engine::LogLevel level{};
    EXPECT_TRUE(engine::ParseLogLevel("debug", level));
    EXPECT_EQ(level, engine::LogLevel::Debug);
    EXPECT_FALSE(engine::ParseLogLevel("verbose", level));
}

TEST_F(CoreDataTest, TransformsComposeThroughParentsAndReparentingCanKeepThePose) {
    engine::SceneObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    engine::SceneObject* child = world.CreateObject("Child", parent);
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // Turning 90 degrees about Y takes +Z to +X.
    const glm::vec3 world1 = child->GetTransform().Position();
    // The parent's x of 10 plus the child's offset of 1, turned from z to x, makes 11.
    EXPECT_NEAR(world1.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world1.z, 0.0f, 1e-5f);
    EXPECT_NEAR(parent->GetTransform().Forward().x, 1.0f, 1e-5f);

    // With true the pose in the world stays and the local values are recomputed, here to the world
    // position since there is no parent left.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(child->GetTransform().Position(), world1), 0.0f, 1e-5f);
    // With false the local values stay as they are: x remains 11, now counted from the parent, so
    // the child moves in the world.
    child->SetParent(parent, false);
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 11.0f, 1e-5f);
    EXPECT_EQ(parent->Children().back(), child);
}

TEST_F(CoreDataTest, InputEdgesLastOneFrame) {
    engine::Input input;
    input.PressKey("Escape");
    input.SetMouseButton(0, true);
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_TRUE(input.GetKey("Escape"));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Ends the edges of the last frame but not the held state: the key and the button still count
    // as down.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown("Escape"));
    EXPECT_TRUE(input.GetKey("Escape"));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    input.SetMouseButton(0, false);
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    // 4 is the touch's identifier, used to move and end it, while GetTouch takes a position in the
    // list, so this only touch is number 0.
    input.BeginTouch(4, {10, 10});
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Stationary);
    input.MoveTouch(4, {20, 10});
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
    input.EndTouch(4);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.SetAxis("Horizontal", 3.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);  // axes stay in -1..1
}

TEST_F(CoreDataTest, AudioSourcePlaysForTheClipsLengthInRealTime) {
    engine::AudioClip clip{"Beep", 0.5, nullptr};
    auto* source = world.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(&clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    world.SetTimeScale(0.0);  // a paused game still finishes its sounds
    // Half a second is 30 frames at 60 a second: still playing after 29, over after one more.
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device.Record().soundsStarted, 1);

    source->SetLoop(true);
    source->Play();
    // More than three times the clip's length, so only looping can keep it playing.
    Frames(100);
    EXPECT_TRUE(source->IsPlaying());
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Counts the calls of Play, so the rounds of the loop add nothing.
    EXPECT_EQ(source->PlayCount(), 2);
}

TEST_F(CoreDataTest, ResourcesAreFoundByPathOnly) {
    engine::Resources::Get().RegisterSprite("Texture/TestOn", {"TestOn", glm::vec4(1), {}, "ON"});
    const engine::Sprite* sprite = engine::Resources::Get().LoadSprite("Texture/TestOn");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->glyph, "ON");
    EXPECT_EQ(engine::Resources::Get().LoadSprite("Texture/TestOff"), nullptr);
    // The path exists, but as a sprite: clips are looked up apart from sprites, and a miss gives
    // null.
    EXPECT_EQ(engine::Resources::Get().LoadClip("Texture/TestOn"), nullptr);
}

}  // namespace
}  // namespace enginetest
