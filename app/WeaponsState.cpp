/*
 * Reports the weapons' side of a running game as several keys of the state dump. Each section
 * finds its objects by name, starting from the world it is given, and passes null along when a
 * link of the chain is missing. The gun index and the fire mode are the exception: they are static
 * members, so they have a value even in a scene without weapons. Nothing here changes the game.
 */
#include "app/WeaponsState.h"

#include "app/DrawnState.h"
#include "app/StateReport.h"
#include "engine/Json.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/Variable.h"

#include <string>

namespace app {
namespace {

// The dump reads quietly: a scene without the firing view (Boot) gives nulls, not error lines.
const game::Player* CurrentPlayer(const engine::World& world) {
    // Any of these steps can come up empty: no such object, no GunHandler on it, no current gun,
    // or a gun without a Player. All of them end in the same null result.
    const engine::SceneObject* rackObject = world.Find("GameObject");
    const auto* rack =
        rackObject != nullptr ? rackObject->GetComponent<game::GunHandler>() : nullptr;
    const engine::SceneObject* gun = rack != nullptr ? rack->CurrentGun() : nullptr;
    return gun != nullptr ? gun->GetComponent<game::Player>() : nullptr;
}

// Looks for the control below Canvas and its HudPanel, so an object of the same name elsewhere is
// not picked up. Null if any of the three is missing.
const engine::SceneObject* HudChild(const engine::World& world, const char* name) {
    const engine::SceneObject* canvas = world.Find("Canvas");
    const engine::SceneObject* hud = canvas != nullptr ? canvas->FindChild("HudPanel") : nullptr;
    return hud != nullptr ? hud->FindChild(name) : nullptr;
}

// Writes exactly one value in either case, so the caller can put the key first and need not check
// the object.
void TextOrNull(engine::JsonWriter& json, const engine::SceneObject* object) {
    const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
    if (text != nullptr) {
        json.String(text->text);
    } else {
        json.Null();
    }
}

}  // namespace

void AddWeaponsStateSection() {
    AddStateSection("gun", [](engine::JsonWriter& json, const engine::World& world) {
        const game::Player* player = CurrentPlayer(world);
        const int index = game::GunHandler::index;
        json.BeginObject();
        json.Key("index").Int(index);
        // The index is checked against both ends before it is used on the catalogue; outside that
        // range the number is still reported, but the name is null.
        if (index >= 0 && index < game::GUN_COUNT) {
            json.Key("name").String(game::GunCatalogue()[static_cast<size_t>(index)].name);
        } else {
            json.Key("name").Null();
        }
        // Ammo and chamber need the gun object itself, so they can be null while index and name
        // above are filled.
        if (player != nullptr) {
            json.Key("ammo").Int(player->GetAmmo());
            json.Key("chamber").Int(player->chamber);
        } else {
            json.Key("ammo").Null();
            json.Key("chamber").Null();
        }
        const engine::SceneObject* mode = HudChild(world, "SingleSemiButton");
        json.Key("label");
        TextOrNull(json, mode != nullptr ? mode->FindChild("Text") : nullptr);
        json.EndObject();
    });
    AddStateSection("mode", [](engine::JsonWriter& json, const engine::World&) {
        json.BeginObject();
        json.Key("single").Bool(game::Variable::Single);
        json.Key("semi").Bool(game::Variable::Semi);
        json.Key("burst").Bool(game::Variable::Burst);
        json.EndObject();
    });
    AddStateSection("camera", [](engine::JsonWriter& json, const engine::World& world) {
        const engine::SceneObject* handler = world.Find("ButtonHandler");
        const auto* dispatcher =
            handler != nullptr ? handler->GetComponent<game::DynamicButtonClick>() : nullptr;
        const engine::SceneObject* shown = nullptr;
        if (dispatcher != nullptr) {
            // The first active camera wins, in the order close, medium, far: with Close and Far
            // both active, Close is reported.
            for (const auto* ref :
                 {&dispatcher->CloseCamera, &dispatcher->MediumCamera, &dispatcher->FarCamera}) {
                const engine::SceneObject* camera = ref->Get();
                if (camera != nullptr && camera->ActiveInHierarchy()) {
                    shown = camera;
                    break;
                }
            }
        }
        if (shown != nullptr) {
            json.String(shown->Name());
        } else {
            json.Null();
        }
    });
    AddStateSection("counter", [](engine::JsonWriter& json, const engine::World& world) {
        const engine::SceneObject* holder = HudChild(world, "BulletHolder");
        TextOrNull(json, holder != nullptr ? holder->FindChild("Ammo") : nullptr);
    });
    AddStateSection("hud", [](engine::JsonWriter& json, const engine::World& world) {
        json.BeginObject();
        for (const char* name :
             {"SingleSemiButton", "FireButton", "BulletHolder", "ReloadButton"}) {
            const engine::SceneObject* control = HudChild(world, name);
            // ActiveSelf looks at the control's own switch, so a control that is on below an
            // inactive panel still counts as shown.
            bool shown = control != nullptr && control->ActiveSelf();
            // FireButton must also have an enabled Image, since the object can be active while its
            // picture is off. The name is made a std::string because == on two char pointers would
            // compare addresses, not letters.
            if (shown && std::string(name) == "FireButton") {
                const auto* image = control->GetComponent<engine::Image>();
                shown = image != nullptr && image->Enabled();
            }
            // A control that was not found is written as false, so the four keys are there in
            // every dump.
            json.Key(name).Bool(shown);
        }
        json.EndObject();
    });
    // The icons the player sees: those the last frame drew, not those switched on.
    AddStateSection("icons", [](engine::JsonWriter& json, const engine::World& world) {
        json.Int(ReadDrawn(world).icons);
    });
    // Counted from the scene at the moment of the dump, not from a running tally.
    AddStateSection("casings", [](engine::JsonWriter& json, const engine::World& world) {
        json.Int(static_cast<long long>(world.FindObjectsOfType<game::shell>().size()));
    });
}

}  // namespace app
