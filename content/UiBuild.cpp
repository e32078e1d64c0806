/*
 * Creates the scene objects of the user interface and hangs their layout, picture, text and button
 * components on them. A screen grows from the top down: a canvas first, then a panel as its child,
 * then labels, controls and plain shapes as children of the panel. Each function returns the new
 * object, except the backdrop, which lays its shapes straight onto a given panel. A control's name
 * serves as its object name, its sprite path and the word its press sends, so it has to match in
 * all three places.
 */
#include "content/UiBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/DynamicButtonClick.h"

#include <glm/common.hpp>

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
    // An alpha of 0 adds no Image at all, so such a panel is only a layout frame for its children.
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
    // The name is copied here, not moved, because the sprite path and the press handler below
    // still need it.
    engine::SceneObject* control = scene.Create(name, parent);
    control->AddComponent<engine::RectLayout>(layout);
    control->AddComponent<engine::Image>()->SetSprite("Texture/" + name + "Off");
    auto* button = control->AddComponent<engine::Button>();
    if (dispatcher != nullptr) {
        // The handler keeps its own copy of the name, since it runs long after this call has
        // returned. Without a dispatcher the button stays unbound and a press reaches no Click.
        button->Bind(engine::ButtonEvent::Press, *dispatcher,
                     [name](game::DynamicButtonClick& d) { d.Click(name); });
    }
    if (!label.empty()) {
        AddLabel(scene, control, "Text", engine::RectLayout::Stretch(), std::string(label), 30);
    }
    return control;
}

engine::SceneObject* AddDecor(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                              const engine::UiAnchors& layout, glm::vec4 colour) {
    engine::SceneObject* object = scene.Create(std::move(name), &parent);
    object->AddComponent<engine::RectLayout>(layout);
    auto* image = object->AddComponent<engine::Image>();
    image->color = colour;
    image->takesTouches = false;
    return object;
}

void AddMenuBackdrop(engine::Scene& scene, engine::SceneObject& panel) {
    // Light falls from above onto a range floor: bands from a lit grey-blue down to the floor's
    // dark, a brighter lip where the floor begins, and a rule of the house amber under it all.
    constexpr int BANDS = 5;
    // The bands share the top 70 % of the panel and meet edge to edge. Band 0 spans 0.86 to 1.0 of
    // the height in the lightest colour (t = 0), band 4 spans 0.30 to 0.44 in the darkest (t = 1).
    for (int i = 0; i < BANDS; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(BANDS - 1);
        const glm::vec4 colour =
            glm::mix(glm::vec4(0.16f, 0.18f, 0.22f, 1.0f), glm::vec4(0.07f, 0.08f, 0.10f, 1.0f), t);
        engine::UiAnchors band = engine::UiAnchors::Stretch();
        band.anchorMin.y = 1.0f - (static_cast<float>(i) + 1.0f) / BANDS * 0.7f;
        band.anchorMax.y = 1.0f - static_cast<float>(i) / BANDS * 0.7f;
        AddDecor(scene, panel, "BackdropBand" + std::to_string(i), band, colour);
    }
    engine::UiAnchors floor = engine::UiAnchors::Stretch();
    floor.anchorMax.y = 0.3f;
    AddDecor(scene, panel, "BackdropFloor", floor, {0.10f, 0.09f, 0.08f, 1.0f});
    engine::UiAnchors lip = engine::UiAnchors::Stretch();
    // Both anchors sit on one height, the floor's top edge, so the lip gets no height from
    // stretching and size.y alone makes it 4 units thick.
    lip.anchorMin.y = lip.anchorMax.y = 0.3f;
    lip.size.y = 4.0f;
    AddDecor(scene, panel, "BackdropLip", lip, {0.95f, 0.62f, 0.12f, 0.35f});
}

}  // namespace content
