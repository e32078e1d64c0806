#include "content/UiBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/DynamicButtonClick.h"

namespace content {

engine::SceneObject* AddCanvas(engine::Scene& scene, std::string name, int sortOrder) {
    engine::SceneObject* canvas = scene.Create(std::move(name));
    canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return canvas;
}

engine::SceneObject* AddPanel(engine::Scene& scene, engine::SceneObject* canvas, std::string name,
                              glm::vec4 colour, bool shown) {
    engine::SceneObject* panel = scene.Create(std::move(name), canvas);
    panel->AddComponent<engine::RectLayout>(engine::UiAnchors::Stretch());
    if (colour.a > 0.0f) {
        auto* backdrop = panel->AddComponent<engine::Image>();
        backdrop->color = colour;
        // Picks in the 3D view go through a panel's backdrop; only controls stop them.
        backdrop->takesTouches = false;
    }
    panel->SetActive(shown);
    return panel;
}

engine::SceneObject* AddLabel(engine::Scene& scene, engine::SceneObject* parent, std::string name,
                              const engine::UiAnchors& layout, std::string text, int fontSize,
                              glm::vec4 colour) {
    engine::SceneObject* object = scene.Create(std::move(name), parent);
    object->AddComponent<engine::RectLayout>(layout);
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = colour;
    return object;
}

engine::SceneObject* AddControl(engine::Scene& scene, engine::SceneObject* parent, std::string name,
                                const engine::UiAnchors& layout,
                                game::DynamicButtonClick* dispatcher, std::string_view label) {
    engine::SceneObject* control = scene.Create(name, parent);
    control->AddComponent<engine::RectLayout>(layout);
    control->AddComponent<engine::Image>()->SetSprite("Texture/" + name + "Off");
    auto* button = control->AddComponent<engine::Button>();
    if (dispatcher != nullptr) game::DynamicButtonClick::BindControl(*button, *dispatcher, name);
    if (!label.empty()) {
        AddLabel(scene, control, "Text", engine::RectLayout::Stretch(), std::string(label), 30);
    }
    return control;
}

}  // namespace content
