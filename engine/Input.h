#pragma once
// Input state of one frame: keys that went down, mouse buttons, touches, named axes. A platform or
// the replay fills it at the start of the frame; game code only reads it.

#include <glm/vec2.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  ///< pixels, origin bottom left (as screen coordinates go)
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    /// Clears what lasts one frame (keys down, button edges) and moves touches on a phase.
    void BeginFrame();

    // Keyboard. Names are "Escape", "Delete", "J", "Left", "Right", "Up", "Down", "Space", ...
    void PressKey(std::string_view name);
    void ReleaseKey(std::string_view name);
    bool GetKeyDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;

    // Mouse, primary button 0. Positions in pixels, origin bottom left.
    void SetMousePosition(glm::vec2 position) { mousePosition_ = position; }
    glm::vec2 MousePosition() const { return mousePosition_; }
    void SetMouseButton(int button, bool down);
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetMouseButton(int button) const;
    /// Takes this frame's press of the button away from everything that reads input after the
    /// caller (something drawn over the game had it); the button still reads as held.
    void ConsumeMouseButtonDown(int button);

    // Touches: add with Began, move, end; ended touches are dropped at the next BeginFrame.
    void BeginTouch(int fingerId, glm::vec2 position);
    void MoveTouch(int fingerId, glm::vec2 position);
    void EndTouch(int fingerId);
    /// Drops the touch for good: its later moves and its end are ignored.
    void ConsumeTouch(int fingerId);
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }

    /// Named axes ("Horizontal", "Vertical"), -1..1, 0 when nobody set them.
    void SetAxis(std::string_view name, float value);
    float GetAxis(std::string_view name) const;

  private:
    std::set<std::string, std::less<>> keysDown_;
    std::set<std::string, std::less<>> keysHeld_;
    glm::vec2 mousePosition_{0.0f};
    bool buttons_[3] = {false, false, false};
    bool buttonsDown_[3] = {false, false, false};
    bool buttonsUp_[3] = {false, false, false};
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
