/*
 * Adds the gunHolder section by following a chain: the ButtonHandler object, its
 * DynamicButtonClick, the GunHolder that refers to, and the holder's Rotator. A missing link makes
 * every later one null, and both keys are still written, with null for what could not be read.
 */
#include "app/FlowState.h"

#include "app/StateReport.h"
#include "engine/Json.h"
#include "engine/World.h"
#include "game/presentation/Rotator.h"
#include "game/screens/DynamicButtonClick.h"

namespace app {

void AddFlowStateSection() {
    AddStateSection("gunHolder", [](engine::JsonWriter& json, const engine::World& world) {
        // Read quietly: a scene without the dispatcher (Boot) gives nulls, not error lines.
        const engine::SceneObject* handler = world.Find("ButtonHandler");
        const auto* dispatcher =
            handler != nullptr ? handler->GetComponent<game::DynamicButtonClick>() : nullptr;
        const engine::SceneObject* holder =
            dispatcher != nullptr ? dispatcher->GunHolder.Get() : nullptr;
        json.BeginObject();
        json.Key("active");
        if (holder != nullptr) {
            json.Bool(holder->ActiveSelf());
        } else {
            json.Null();
        }
        // A holder without a Rotator still reports whether it is active; only the turning key
        // becomes null.
        const auto* turntable = holder != nullptr ? holder->GetComponent<game::Rotator>() : nullptr;
        json.Key("turning");
        if (turntable != nullptr) {
            json.Bool(turntable->Enabled());
        } else {
            json.Null();
        }
        json.EndObject();
    });
}

}  // namespace app
