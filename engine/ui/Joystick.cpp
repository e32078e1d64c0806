/*
 * Turns a finger or the mouse on a pad into a deflection, and that into two input axes once per
 * frame. Enabled joysticks register with the world's JoystickSystem, which holds plain pointers
 * and drops them on disable or destruction. Its FrameStart tracks each joystick first and only
 * then picks the source of the axes, so they reflect this frame's input.
 */
#include "engine/ui/Joystick.h"

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {
constexpr const char* HORIZONTAL = "Horizontal";
constexpr const char* VERTICAL = "Vertical";
/// How far the knob may leave the centre, as a fraction of the pad's half size.
constexpr float KNOB_TRAVEL = 0.6f;
}  // namespace

void Joystick::OnEnable() {
    JoystickSystem::Of(GetWorld()).Add(*this);
}

// Lets go before leaving the list: Track no longer runs afterwards, so a held deflection would
// otherwise remain in Value and in the knob's position.
void Joystick::OnDisable() {
    pointer_ = NO_POINTER;
    value_ = glm::vec2(0.0f);
    MoveKnob();
    JoystickSystem::Of(GetWorld()).Remove(*this);
}

void Joystick::Track(World& world) {
    const Input& input = world.GetInput();
    Platform& platform = world.GetPlatform();
    const glm::vec2 screen(static_cast<float>(platform.ScreenWidth()),
                           static_cast<float>(platform.ScreenHeight()));
    // Laid out only in a frame that needs it: one with a press begun, or a pad held.
    bool pressBegun = input.GetMouseButtonDown(0);
    for (const Touch& touch : input.Touches())
        pressBegun |= touch.phase == TouchPhase::Began;
    if (pointer_ == NO_POINTER && !pressBegun) return;
    const UiRect rect = ResolveRect(Object(), screen);
    // A pointer is captured only by a press that begins inside the pad; after that it may slide
    // outside and still steer. Touches are tried before the mouse.
    if (pointer_ == NO_POINTER) {
        for (const Touch& touch : input.Touches()) {
            if (touch.phase == TouchPhase::Began && rect.Contains(touch.position)) {
                pointer_ = touch.fingerId;
                break;
            }
        }
        if (pointer_ == NO_POINTER && input.GetMouseButtonDown(0) &&
            rect.Contains(input.MousePosition())) {
            pointer_ = MOUSE_POINTER;
        }
    }
    if (pointer_ == NO_POINTER) return;

    // Stays false when the captured finger is absent from this frame's touches, so a lost finger
    // counts as a release.
    bool held = false;
    glm::vec2 at(0.0f);
    if (pointer_ == MOUSE_POINTER) {
        held = input.GetMouseButton(0);
        at = input.MousePosition();
    } else {
        for (const Touch& touch : input.Touches()) {
            if (touch.fingerId != pointer_) continue;
            held = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
            at = touch.position;
        }
    }
    if (!held) {
        pointer_ = NO_POINTER;
        value_ = glm::vec2(0.0f);
    } else {
        // At least one pixel, so a pad of zero size does not divide by zero.
        const glm::vec2 half = glm::max(rect.size * 0.5f, glm::vec2(1.0f));
        glm::vec2 v = (at - rect.Centre()) / half;
        // Limits the length, not each axis: on a 200 x 200 pad, a point 100 right and 100 up of
        // the centre gives (1, 1), which becomes about (0.71, 0.71).
        if (glm::length(v) > 1.0f) v = glm::normalize(v);
        value_ = v;
    }
    MoveKnob();
}

void Joystick::MoveKnob() {
    SceneObject* k = knob.Get();
    const auto* pad = Object().GetComponent<RectLayout>();
    if (k == nullptr || pad == nullptr) return;
    // In the layout's unscaled pixels: a pad 200 wide with value x = 1 moves the knob 200 * 0.5 *
    // 0.6 = 60.
    if (auto* layout = k->GetComponent<RectLayout>())
        layout->position = value_ * pad->size * 0.5f * KNOB_TRAVEL;
}

JoystickSystem& JoystickSystem::Of(World& world) {
    if (auto* existing = world.GetSubsystem<JoystickSystem>()) return *existing;
    // The constructor is private, so std::make_unique cannot call it.
    auto system = std::unique_ptr<JoystickSystem>(new JoystickSystem());
    JoystickSystem& ref = *system;
    world.AddSubsystem(std::move(system));
    return ref;
}

void JoystickSystem::Add(Joystick& joystick) {
    // Adding twice keeps one entry, so a joystick is tracked once per frame.
    if (std::find(joysticks_.begin(), joysticks_.end(), &joystick) == joysticks_.end()) {
        joysticks_.push_back(&joystick);
    }
}

void JoystickSystem::Remove(Joystick& joystick) {
    std::erase(joysticks_, &joystick);
}

void JoystickSystem::ComponentDestroyed(Component& component) {
    // Told of every component destroyed (a shot's casing, hole and flash among them): compared
    // by address with the few joysticks there are rather than tested for its type.
    std::erase_if(joysticks_, [&component](const Joystick* j) {
        return static_cast<const Component*>(j) == &component;
    });
}

void JoystickSystem::FrameStart(World& world) {
    Input& input = world.GetInput();
    const Joystick* holding = nullptr;
    // A copy, since tracking may switch a joystick off; kept between frames, so no allocation.
    tracking_.assign(joysticks_.begin(), joysticks_.end());
    for (Joystick* j : tracking_) {
        j->Track(world);
        // With several held, the one registered first drives the axes; the others are still
        // tracked.
        if (holding == nullptr && j->Held()) holding = j;
    }
    glm::vec2 v(0.0f);
    bool drive = false;
    if (holding != nullptr) {
        v = holding->Value();
        drive = true;
    } else {
        // Opposite keys held together cancel to 0.
        v.x = (input.GetKey("Right") ? 1.0f : 0.0f) - (input.GetKey("Left") ? 1.0f : 0.0f);
        v.y = (input.GetKey("Up") ? 1.0f : 0.0f) - (input.GetKey("Down") ? 1.0f : 0.0f);
        drive = v != glm::vec2(0.0f);
    }
    // The frame after driving stops still writes, with v at zero, which returns the axes to rest;
    // later idle frames leave them untouched.
    if (drive || driving_) {
        input.SetAxis(HORIZONTAL, v.x);
        input.SetAxis(VERTICAL, v.y);
    }
    driving_ = drive;
}

}  // namespace engine
