#pragma once
// Shows a notice each time its own object is shown, from the notice's first place on screen: a
// control that appears (the reload button, when the magazine runs dry) brings its fading notice
// with it without the notice being part of the control.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>

#include <optional>

namespace game {

class ShowOnEnable : public engine::Component {
  public:
    /// The notice shown; usually carries a FadeOut that hides it again.
    engine::Ref<engine::SceneObject> target;

    void OnEnable() override;

  private:
    std::optional<glm::vec2> home;
};

}  // namespace game
