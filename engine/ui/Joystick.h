#pragma once
// The on-screen joystick and the named axes "Horizontal" and "Vertical" (-1..1, 0 at rest). At the
// start of every frame the joystick subsystem sets the axes from the joystick a finger or the mouse
// holds; when none is held, from the arrow keys; when neither, it leaves them as the platform set
// them (a gamepad's stick), returning them to 0 once after it stops driving them.

#include "engine/Component.h"
#include "engine/Subsystem.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class Joystick final : public ClonableComponent<Joystick> {
  public:
    /// The knob drawn where the finger holds it (optional; its RectLayout position is moved).
    Ref<SceneObject> knob;

    /// The deflection, inside the unit circle, y up.
    glm::vec2 Value() const { return value_; }
    bool Held() const { return pointer_ != NO_POINTER; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class JoystickSystem;
    static constexpr int NO_POINTER = -2;
    static constexpr int MOUSE_POINTER = -1;
    void Track(World& world);
    void MoveKnob();
    int pointer_ = NO_POINTER;
    glm::vec2 value_{0.0f};
};

class JoystickSystem final : public Subsystem {
  public:
    /// The world's joystick subsystem, added on first use.
    static JoystickSystem& Of(World& world);
    void Add(Joystick& joystick);
    void Remove(Joystick& joystick);

    void FrameStart(World& world) override;
    void ComponentDestroyed(Component& component) override;

  private:
    JoystickSystem() = default;
    std::vector<Joystick*> joysticks_;
    std::vector<Joystick*> tracking_;
    bool driving_ = false;
};

}  // namespace engine
