#include "game/weapons/HudPanel.h"

#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsIntegration.h"
#include "game/state/GameStatus.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Variable.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace game {

engine::SceneObject* HudControl(std::string_view name) {
    engine::SceneObject* hud = GameStatus::RequireChild("Canvas", ScreenList::HUD);
    if (hud == nullptr) return nullptr;
    engine::SceneObject* control = hud->FindChild(name);
    if (control == nullptr) ReportMissingChild(ScreenList::HUD, name);
    return control;
}

engine::Text* HudLabel(std::string_view control) {
    engine::SceneObject* object = HudControl(control);
    if (object == nullptr) return nullptr;
    engine::SceneObject* label = object->FindChild("Text");
    if (label == nullptr) {
        ReportMissingChild(control, "Text");
        return nullptr;
    }
    auto* text = label->GetComponent<engine::Text>();
    if (text == nullptr) ReportMissingComponent(std::string(control) + "/Text", "text");
    return text;
}

void HudPanel::Update() {
    engine::SceneObject* hud = GameStatus::GetCanvasPanel(ScreenList::HUD);
    if (hud == nullptr || !hud->ActiveSelf()) return;

    // Under the panel just found: a second walk from the canvas would find the same one.
    engine::SceneObject* holder = hud->FindChild("BulletHolder");
    if (holder == nullptr) {
        ReportMissingChild(ScreenList::HUD, "BulletHolder");
        return;
    }
    engine::SceneObject* counter = holder->FindChild("Ammo");
    auto* text = counter != nullptr ? counter->GetComponent<engine::Text>() : nullptr;
    if (text == nullptr) {
        ReportError("\"BulletHolder\" has no counter \"Ammo\" with a text");
        return;
    }
    GunHandler* rack = GunHandler::Find();
    if (rack == nullptr) return;
    Player* player = rack->CurrentPlayer();
    if (player == nullptr) return;
    // Written only when it changes: the count stays put for most frames, even in held fire.
    char shown[16] = "x ";
    const auto [end, ec] = std::to_chars(shown + 2, shown + sizeof(shown), player->GetAmmo());
    if (ec == std::errc()) {
        const std::string_view count(shown, static_cast<size_t>(end - shown));
        if (text->text != count) text->text = count;
    }

    if (!reload) return;
    reload = false;
    (void)Variable::GetCurrentGunName();
    // Every pick adds a visit before this frame, so this loads on the 2nd, 4th, ... pick: the
    // interstitial is then ready for the way back, which shows it on the same even count. The ad
    // manager comes with the start-up scene; a firing view built on its own has none to ask.
    if (GameStatus::GamePlayVisits % 2 != 0) return;
    if (AdsIntegration* manager = AdsIntegration::Instance.Get()) manager->LoadInterstitial();
}

}  // namespace game
