#pragma once
// What the last frame handed the renderer, read back from its draw list: the controls on screen
// and where, the gun on show with its muzzle, the round icons drawn, the shot effects in view. A
// test of these is a test of the picture, not of a model field beside it. Screen pixels of the
// layout, origin bottom left, as the draw list gives them.

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace app {

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Centre() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

struct DrawnControl {
    std::string name;
    ScreenRect rect;
};

struct DrawnGun {
    std::string name;
    /// Its meshes projected by the frame's camera, cut to the screen.
    ScreenRect rect;
    /// Where its muzzle shows; none when the muzzle is behind the camera.
    std::optional<glm::vec2> muzzle;
};

struct DrawnFrame {
    glm::vec2 screen{0.0f};
    /// Every control (an object with a button, or the joystick) with a plate or a picture in the
    /// frame.
    std::vector<DrawnControl> controls;
    /// The current gun, when any of it is drawn.
    std::optional<DrawnGun> gun;
    /// Round icons drawn on the heads-up display.
    int icons = 0;
    /// Where the muzzle flashes, hits on the screen, bullet holes and stuck or flying bolts show.
    std::vector<glm::vec2> flashes;
    std::vector<glm::vec2> hits;
    std::vector<glm::vec2> holes;
    std::vector<ScreenRect> bolts;

    const DrawnControl* Control(const std::string& name) const;
};

/// Reads the world's last draw list; empty before the first frame.
DrawnFrame ReadDrawn(const engine::World& world);

/// Adds "drawn" (the frame above, as JSON); safe to call again.
void AddDrawnStateSection();

}  // namespace app
