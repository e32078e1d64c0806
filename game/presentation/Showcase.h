#pragma once
// The gun on the turntable, framed on the menus. A menu panel with a free area for it (its child
// "ShowcaseArea", a rectangle of the layout) shows the turntable there: the selection camera
// stands so that the turning gun fills that area, on any shape of screen, and so never crosses the
// panel's controls. The main menu's gun stands still (a menu at rest draws the same picture every
// frame); the selection's turns. A menu panel without one (the settings, the exit question) hides
// the gun holder, since the 3D view draws over the panels behind it. The firing view is left alone.

#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace game {

class Showcase : public engine::Component {
  public:
    /// The name of the free area a menu panel gives the turntable.
    static constexpr const char* AREA = "ShowcaseArea";
    /// The share of the free area the gun may take, so that it never quite touches its edges.
    static constexpr float FILL = 0.9f;
    /// How far the main menu's still gun is turned from facing the player, degrees.
    static constexpr float HERO_YAW = 70.0f;

    /// The selection camera and the gun holder, set by the scene.
    engine::Ref<engine::SceneObject> selectCamera;
    engine::Ref<engine::SceneObject> gunHolder;

    void OnCreate() override;
    /// Frames the gun for the panel on show; the world calls it late in every frame.
    void Refresh();

  private:
    /// What the turning gun sweeps, in the holder's space: the radius about its turning axis and
    /// the height it spans.
    struct Sweep {
        float radius = 0.0f;
        float low = 0.0f;
        float high = 0.0f;
    };
    Sweep SweepOf(engine::SceneObject& gun, engine::SceneObject& holder);
    void Frame(engine::SceneObject& camera, engine::SceneObject& holder, const Sweep& sweep,
               glm::vec2 areaMin, glm::vec2 areaSize);

    std::map<const engine::SceneObject*, Sweep> sweeps;
    /// The panel framed last; empty after the firing view or any screen that is not a menu.
    std::string lastPanel;
};

}  // namespace game
