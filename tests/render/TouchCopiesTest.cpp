// A tap on the desktop window arrives once: SDL copies touches into mouse events (and, where told
// to, the mouse into touches); the copies must not press a second time.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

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

}  // namespace
