#pragma once
// Building blocks for the user-interface parts of scenes: panels, labels and controls, laid out in
// the canvases' reference pixels (1280 x 720). Every control is wired to the dispatcher with its
// own name and shows its "Texture/" + name + "Off" look at rest.

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectLayout.h"

#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace game {
class DynamicButtonClick;
}

namespace content {

/// A canvas object at the root: negative sort orders draw behind the 3D view.
engine::SceneObject* AddCanvas(engine::Scene& scene, std::string name, int sortOrder);
/// A panel filling its canvas, with a backdrop of `colour` that lets touches through (alpha 0
/// draws nothing). Panels start hidden unless `shown`.
engine::SceneObject* AddPanel(engine::Scene& scene, engine::SceneObject* canvas, std::string name,
                              glm::vec4 colour, bool shown = false);
/// A text object.
engine::SceneObject* AddLabel(engine::Scene& scene, engine::SceneObject* parent, std::string name,
                              const engine::UiAnchors& layout, std::string text, int fontSize = 28,
                              glm::vec4 colour = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
/// A control: image with its "Off" look, a button whose press calls the dispatcher's Click with
/// `name`, and, when `label` is given, a child "Text" showing it.
engine::SceneObject* AddControl(engine::Scene& scene, engine::SceneObject* parent, std::string name,
                                const engine::UiAnchors& layout,
                                game::DynamicButtonClick* dispatcher, std::string_view label = {});

/// A plain shape of one colour for the look only: it takes no touches.
engine::SceneObject* AddDecor(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                              const engine::UiAnchors& layout, glm::vec4 colour);
/// The menus' backdrop under a panel's controls: light falling on a range floor.
void AddMenuBackdrop(engine::Scene& scene, engine::SceneObject& panel);

}  // namespace content
