// A tap on the desktop window arrives once: SDL copies touches into mouse events (and, where told
// to, the mouse into touches); the copies must not press a second time. And what lies over the
// game (the test ads' interstitial) is asked about each press first; the platform decides nothing.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/presentation/GamePlay.h"
#include "tests/render/OffscreenCheck.h"

namespace {

constexpr int W = 320;
constexpr int H = 180;

class TouchCopiesTest : public rendertest::OffscreenWorld<W, H> {
  protected:
    void SetUp() override {
        OffscreenWorld::SetUp();
        if (!Open()) return;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Finger(Uint32 type, SDL_TouchID device, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = 7;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    static void Button(Uint32 type, Uint32 mouse, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.which = mouse;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
};

TEST_F(TouchCopiesTest, ATapWithItsMouseCopyIsOneTouchAndOnePrimaryPress) {
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, W / 4, H / 2);
    engine::Input input;
    device_->PollInput(*world_, input);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    // The tap itself is the primary press, where the finger is (origin bottom left).
    const auto press = game::GamePlay::PrimaryPress(input);
    ASSERT_TRUE(press.has_value());
    EXPECT_NEAR(press->x, W * 0.25f, 0.5f);
    EXPECT_NEAR(press->y, H * 0.5f, 0.5f);
}

TEST_F(TouchCopiesTest, AClickWithItsTouchCopyIsOneMousePressAndNoTouch) {
    Button(SDL_MOUSEBUTTONDOWN, 0, W / 2, H / 4);
    Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0.5f, 0.25f);
    engine::Input input;
    device_->PollInput(*world_, input);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.TouchCount(), 0);
}

// The platform only reports: whether a pointer going down or the back key is the game's is for
// what lies over the game to say, through the two hooks it was given.
class OverlayPressTest : public TouchCopiesTest {
  protected:
    OverlayPressTest() {
        configure = [this](platform::SdlConfig& config) {
            config.overlayTakesTap = [this](float x, float y) {
                taps.push_back({x, y});
                return taking;
            };
            config.overlayTakesBack = [this] {
                ++backs;
                return taking;
            };
        };
    }
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    std::vector<glm::vec2> taps;
    int backs = 0;
    bool taking = false;
};

TEST_F(OverlayPressTest, EachPressIsOfferedFirstAndReachesTheGameOnlyWhenNotTaken) {
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "taken" : "left to the game");
        taking = take;
        taps.clear();
        backs = 0;
        Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
        Button(SDL_MOUSEBUTTONDOWN, 0, W / 2, H / 4);
        Key(SDL_KEYDOWN, SDLK_ESCAPE);
        engine::Input input;
        device_->PollInput(*world_, input);
        // Offered as points from the top left, 0 to 1.
        ASSERT_EQ(taps.size(), 2u);
        EXPECT_NEAR(taps[0].x, 0.25f, 0.01f);
        EXPECT_NEAR(taps[0].y, 0.5f, 0.01f);
        EXPECT_NEAR(taps[1].x, 0.5f, 0.01f);
        EXPECT_NEAR(taps[1].y, 0.25f, 0.01f);
        EXPECT_EQ(backs, 1);
        EXPECT_EQ(input.TouchCount(), take ? 0 : 1);
        EXPECT_EQ(input.GetMouseButtonDown(0), !take);
        EXPECT_EQ(input.GetKeyDown("Escape"), !take);
        // Let go of everything before the next round.
        Finger(SDL_FINGERUP, 1, 0.25f, 0.5f);
        Button(SDL_MOUSEBUTTONUP, 0, W / 2, H / 4);
        Key(SDL_KEYUP, SDLK_ESCAPE);
        device_->PollInput(*world_, input);
    }
}

}  // namespace
