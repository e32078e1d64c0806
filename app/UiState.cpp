/*
 * Feeds the state dump with what the player interface holds, through two sections registered with
 * AddStateSection. The "ui" section walks the scene from its roots for active buttons and then
 * adds a loading percentage; the "screen" section goes through the UiSystem's draw list instead of
 * the scene tree. Both only read the world they are handed. Whatever is absent is written as null,
 * so that a key is never left without a value.
 */
#include "app/UiState.h"

#include "app/StateReport.h"
#include "engine/Json.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/DynamicButtonClick.h"

namespace app {

namespace {

// Depth first, parent before children. An inactive object ends the walk for its whole subtree.
void WriteControls(engine::JsonWriter& json, const engine::SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* button = object.GetComponent<engine::Button>()) {
        json.BeginObject();
        json.Key("name").String(object.Name());
        json.Key("interactable").Bool(button->interactable);
        const auto* image = object.GetComponent<engine::Image>();
        if (image != nullptr && image->sprite != nullptr) {
            json.Key("sprite").String(image->sprite->name);
        } else {
            json.Key("sprite").Null();
        }
        const engine::SceneObject* child = object.FindChild("Text");
        const auto* label = child != nullptr ? child->GetComponent<engine::Text>() : nullptr;
        if (label != nullptr) {
            json.Key("label").String(label->text);
        } else {
            json.Key("label").Null();
        }
        json.EndObject();
    }
    // The button's JSON object is closed by now, so a button nested in another gets its own entry
    // in the same flat array.
    for (const engine::SceneObject* child : object.Children())
        WriteControls(json, *child);
}

}  // namespace

void AddUiStateSection() {
    AddStateSection("ui", [](engine::JsonWriter& json, const engine::World& world) {
        json.BeginObject();
        json.Key("controls").BeginArray();
        for (const engine::SceneObject* root : world.Roots())
            WriteControls(json, *root);
        json.EndArray();
        const auto* dispatcher = world.FindObjectOfType<game::DynamicButtonClick>();
        // The key goes out before the choice, as both branches owe it one value.
        json.Key("loadingPercentage");
        if (dispatcher != nullptr) {
            json.Number(static_cast<double>(dispatcher->Percentage()));
        } else {
            json.Null();
        }
        json.EndObject();
    });
}

void AddScreenStateSection() {
    AddStateSection("screen", [](engine::JsonWriter& json, const engine::World& world) {
        const engine::UiSystem* ui = world.GetSubsystem<engine::UiSystem>();
        if (ui == nullptr) {
            json.Null();
            return;
        }
        const glm::vec2 screen = ui->ScreenSize();
        json.BeginObject();
        json.Key("width").Int(static_cast<long long>(screen.x));
        json.Key("height").Int(static_cast<long long>(screen.y));
        json.Key("widgets").BeginArray();
        for (const engine::UiDrawItem& item : ui->DrawList()) {
            json.BeginObject();
            json.Key("name").String(item.object->Name());
            json.Key("x").Int(static_cast<long long>(item.rect.min.x));
            // The draw rectangles count y upwards from the bottom. On a screen 100 high, a widget
            // at y 10 and 20 high has its top edge at 100 - 10 - 20 = 70.
            json.Key("y").Int(
                static_cast<long long>(screen.y - item.rect.min.y - item.rect.size.y));
            json.Key("width").Int(static_cast<long long>(item.rect.size.x));
            json.Key("height").Int(static_cast<long long>(item.rect.size.y));
            // A draw item without text gives an empty string here, not null.
            json.Key("text").String(item.text != nullptr ? item.text->text : std::string());
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    });
}

}  // namespace app
