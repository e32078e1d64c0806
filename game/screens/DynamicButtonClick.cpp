/*
 * Turns the name of a pressed control into its effect. Click starts the routine SwitchScreen,
 * which spreads a press over three steps a frame apart: pressed look, click sound and blocked
 * button; normal look; unblocked button and the action found by name in a table. The actions work
 * on shared game state, the panels and the gun rack. Apart from that, Update watches the loading
 * panel, starts a scene load that is held back, and lets the scene take over once a random
 * progress figure has reached 100.
 */
#include "game/screens/DynamicButtonClick.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/AudioList.h"
#include "game/ads/AdsIntegration.h"
#include "game/ads/Link.h"
#include "game/screens/SoundKeys.h"
#include "game/state/GameStatus.h"
#include "game/state/MasterVolume.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"
#include "game/weapons/GunHandler.h"
#include "game/weapons/Player.h"
#include "game/weapons/Reload.h"
#include "game/weapons/Variable.h"

#include <array>
#include <map>

namespace game {

namespace {

using Action = void (*)(DynamicButtonClick& dispatcher, const ControlPress& press);

constexpr const char* FIRE_MODE_BUTTON = "SingleSemiButton";
// The fire mode label is dark red from step 0 of a press to step 1, then black again.
constexpr glm::vec4 FIRE_MODE_PRESSED{193.0f / 255.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 FIRE_MODE_NORMAL{0.0f, 0.0f, 0.0f, 1.0f};

bool IsToggle(std::string_view control) {
    return control == "VibrationButton" || control == "ShellNoiseButton";
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void ShowPanel(std::string_view panel) {
    GameStatus::SetCanvasScreen("BackCanvas", panel);
}

// A null result has already been reported, so callers stop without a report of their own.
engine::Text* LabelOf(engine::SceneObject& control) {
    engine::SceneObject* child = control.FindChild("Text");
    if (child == nullptr) {
        ReportMissingChild(control.Name(), "Text");
        return nullptr;
    }
    auto* text = child->GetComponent<engine::Text>();
    if (text == nullptr) ReportMissingComponent(control.Name() + "/Text", "text");
    return text;
}

// A toggle's look and label follow the value it has just taken.
bool ShowToggle(const ControlPress& press, bool on) {
    auto* image = press.object->GetComponent<engine::Image>();
    if (image == nullptr) {
        ReportMissingComponent(press.control, "image");
        return false;
    }
    // SwitchScreen loaded both sprites from the control's name, for example
    // "Texture/VibrationButtonOn" and "Texture/VibrationButtonOff".
    image->sprite = on ? press.onButton : press.offButton;
    engine::Text* label = LabelOf(*press.object);
    if (label == nullptr) return false;
    label->text = on ? "On" : "Off";
    return true;
}

// The setting flips before its look does, so a control without an image or label still changes the
// value; only the vibration and the log line are skipped.
void ToggleVibration(DynamicButtonClick& dispatcher, const ControlPress& press) {
    GameStatus::Vibration = !GameStatus::Vibration;
    if (!ShowToggle(press, GameStatus::Vibration)) return;
    if (GameStatus::Vibration) dispatcher.GetWorld().GetPlatform().Vibrate();
    dispatcher.GetLog().Info(std::string("Vibration : ") + TrueFalse(GameStatus::Vibration));
}

void ToggleShellNoise(DynamicButtonClick& dispatcher, const ControlPress& press) {
    GameStatus::ShellNoise = !GameStatus::ShellNoise;
    if (!ShowToggle(press, GameStatus::ShellNoise)) return;
    dispatcher.GetLog().Info(std::string("Shell Noise : ") + TrueFalse(GameStatus::ShellNoise));
}

void Quit(DynamicButtonClick& dispatcher, const ControlPress&) {
    dispatcher.GetWorld().GetPlatform().Quit();
}

void Nothing(DynamicButtonClick&, const ControlPress&) {}

// The settings panel's volume row; the keys of SoundKeys do the same.
void Volume(float delta) {
    MasterVolume::Change(delta);
    SoundKeys::ShowLevel();
}

// Unlike the On/Off toggles, the label names what the next press will do, so it reads "Unmute"
// while the sound is muted.
void ToggleMute(DynamicButtonClick&, const ControlPress& press) {
    MasterVolume::ToggleMute();
    SoundKeys::ShowLevel();
    if (engine::Text* label = LabelOf(*press.object))
        label->text = MasterVolume::Muted() ? "Unmute" : "Mute";
}

void GoBack(DynamicButtonClick& dispatcher, const ControlPress&) {
    // The press has played the click; back-navigation must not play a second one.
    GameStatus::GoBackCanvas(true);
    engine::SceneObject* holder = dispatcher.GunHolder.Get();
    if (holder == nullptr) {
        ReportError("The dispatcher on \"ButtonHandler\" has no gun holder");
        return;
    }
    holder->SetActive(false);
}

// Reports a missing link itself, which leaves Rate and More only the null to skip.
Link* StoreLinks() {
    Link* link = Link::Instance.Get();
    if (link == nullptr) ReportError("No store-link component has registered");
    return link;
}

void Rate(DynamicButtonClick&, const ControlPress&) {
    if (Link* link = StoreLinks()) link->OpenRate();
}

void More(DynamicButtonClick&, const ControlPress&) {
    if (Link* link = StoreLinks()) link->OpenMore();
}

void CycleFireMode(DynamicButtonClick& dispatcher, const ControlPress&) {
    dispatcher.UpdateGunAttributes(FIRE_MODE_BUTTON);
}

// A gun switch from the display refills the new gun, unlike the direct hooks of ButtonHandler;
// both give it a mode it has and its own camera.
void SwitchGun(bool next) {
    GunHandler* rack = DynamicButtonClick::GunHandle();
    if (rack == nullptr) return;
    if (next) {
        rack->NextGun();
    } else {
        rack->PreviousGun();
    }
    // The player is asked for after the step, so the refill goes to the gun just reached and not
    // to the one left behind. The mode and camera are fitted afterwards even when that gun has no
    // Player.
    if (Player* player = rack->CurrentPlayer()) player->UpdateChamber();
    DynamicButtonClick::FitModeAndCameraToCurrentGun();
}

// False means no ad manager has registered; the visit is then not counted and PickGun stops
// without choosing a gun.
bool HideBannerAndCountVisit() {
    AdsIntegration* manager = AdsIntegration::Instance.Get();
    if (manager == nullptr) {
        ReportError("No ad manager has registered");
        return false;
    }
    manager->HideBanner();
    GameStatus::GamePlayVisits += 1;
    return true;
}

void PickGun(DynamicButtonClick& dispatcher, const ControlPress& press) {
    if (!HideBannerAndCountVisit()) return;
    const auto& catalogue = GunCatalogue();
    // A gun's position in the catalogue is the index handed to the firing view, so reordering the
    // catalogue changes that number for each gun moved. A control found in no entry opens nothing,
    // though its visit has been counted.
    for (size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i].control == press.control) {
            dispatcher.EnterFiringView(static_cast<int>(i));
            return;
        }
    }
}

// The actions by control name, one row each; names missing here do nothing.
const std::map<std::string, Action, std::less<>>& Actions() {
    // Built on the first call and kept from then on. A row here does not make a press audible:
    // PlaysClick has its own list, and "FireButton" and "ReloadButton" have rows here but are not
    // in it.
    static const std::map<std::string, Action, std::less<>> actions = {
        {"VibrationButton", ToggleVibration},
        {"ShellNoiseButton", ToggleShellNoise},
        {"SettingButton",
         [](DynamicButtonClick&, const ControlPress&) { ShowPanel(ScreenList::SETTING); }},
        {"WeaponaryButton",
         [](DynamicButtonClick&, const ControlPress&) { ShowPanel(ScreenList::SELECT_WEAPON); }},
        {"ExitButton",
         [](DynamicButtonClick&, const ControlPress&) { ShowPanel(ScreenList::EXIT); }},
        {"YesButton", Quit},
        {"NoButton",
         [](DynamicButtonClick&, const ControlPress&) { ShowPanel(ScreenList::MAIN_MENU); }},
        {"VolumeDownButton",
         [](DynamicButtonClick&, const ControlPress&) { Volume(-MasterVolume::STEP); }},
        {"VolumeUpButton",
         [](DynamicButtonClick&, const ControlPress&) { Volume(MasterVolume::STEP); }},
        {"MuteButton", ToggleMute},
        {"LeaderBoardButton", Nothing},
        {"AchievementButton", Nothing},
        {"FacebookButton", Nothing},
        {"TwitterButton", Nothing},
        {"BackButton", GoBack},
        {"RateButton", Rate},
        {"MoreButton", More},
        {"SelectButton", [](DynamicButtonClick& d, const ControlPress&) { d.SelectCurrentGun(); }},
        {"SingleSemiButton", CycleFireMode},
        {"ReloadButton", [](DynamicButtonClick&, const ControlPress&) { ReloadPress(); }},
        {"FireButton", [](DynamicButtonClick& d, const ControlPress&) { d.Fire1(); }},
        {"NextGunButton", [](DynamicButtonClick&, const ControlPress&) { SwitchGun(true); }},
        {"PreviousGunButton", [](DynamicButtonClick&, const ControlPress&) { SwitchGun(false); }},
        {"Weapon1", PickGun},
        {"Weapon2", PickGun},
        {"Weapon3", PickGun},
        {"Weapon4", PickGun},
        {"Weapon5", PickGun},
        {"Weapon6", PickGun},
        {"Weapon7", PickGun},
        {"Weapon8", PickGun},
        {"Weapon9", PickGun},
        {"Weapon10", PickGun},
        {"Weapon11", PickGun},
        {"Weapon12", PickGun},
        {"Weapon13", PickGun},
        {"Weapon14", PickGun},
        {"Weapon15", PickGun},
        {"Weapon16", PickGun},
        {"Weapon17", PickGun},
    };
    return actions;
}

// False, for a control without a label, makes SwitchScreen end the press.
bool SetLabelColour(engine::SceneObject& control, glm::vec4 colour) {
    engine::Text* label = LabelOf(control);
    if (label == nullptr) return false;
    label->color = colour;
    return true;
}

// Unblocks the control if the routine is stopped or ends early after blocking it: without this, a
// control whose routine is cut short (the control hidden mid-press, the dispatcher's object
// switched off) would refuse every later press for good.
struct BlockGuard {
    // Resolved only in the destructor, since the button may be gone by then; a null result is
    // skipped. It is filled only after the button has been blocked, so a press that ends earlier
    // unblocks nothing.
    engine::Ref<engine::Button> button;
    ~BlockGuard() {
        if (engine::Button* b = button.Get()) b->interactable = true;
    }
};

}  // namespace

// Static, so a caller needs no dispatcher at hand: it is looked up on "ButtonHandler". False means
// none was found, and then the banner, the visit count and the view are left untouched.
bool DynamicButtonClick::PickIntoFiringView(int gunIndex) {
    auto* dispatcher = GameStatus::Get<DynamicButtonClick>("ButtonHandler");
    if (dispatcher == nullptr) {
        ReportMissingComponent("ButtonHandler", "DynamicButtonClick");
        return false;
    }
    // A scene started without the start-up scene has no ad manager: then there is no banner to
    // hide, and the player still gets the gun they picked.
    if (AdsIntegration* manager = AdsIntegration::Instance.Get()) manager->HideBanner();
    GameStatus::GamePlayVisits += 1;
    dispatcher->EnterFiringView(gunIndex);
    return true;
}

// Accepts the fixed names below and "Weapon1" to "Weapon17". The array's size is written out, so
// it must be changed along with the names: too many do not compile, and too few leave empty
// entries that would match an empty control name.
bool DynamicButtonClick::PlaysClick(std::string_view control) {
    // The volume row clicks too: the click is how the player hears the new level.
    static constexpr std::array<std::string_view, 17> named = {
        "VibrationButton", "ShellNoiseButton", "SettingButton",    "BackButton",
        "WeaponaryButton", "RateButton",       "MoreButton",       "ExitButton",
        "YesButton",       "NoButton",         "NextGunButton",    "PreviousGunButton",
        "SelectButton",    "SingleSemiButton", "VolumeDownButton", "VolumeUpButton",
        "MuteButton"};
    for (std::string_view name : named) {
        if (name == control) return true;
    }
    // "Weapon1" to "Weapon17".
    constexpr std::string_view prefix = "Weapon";
    if (!control.starts_with(prefix)) return false;
    const std::string_view number = control.substr(prefix.size());
    // Turns away "Weapon", "Weapon05" and "Weapon100"; two digits at most also keep the sum below
    // from overflowing.
    if (number.empty() || number.size() > 2 || number.front() == '0') return false;
    int value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // "Weapon17" builds 1, then 1 * 10 + 7 = 17, and passes; "Weapon18" ends at 18 and does not.
    return value >= 1 && value <= 17;
}

// The name is passed by value because the routine outlives this call; a reference could dangle
// after the first wait.
void DynamicButtonClick::Click(std::string control) {
    StartRoutine(SwitchScreen(std::move(control)));
}

// After each wait the object and its components are looked up afresh by name, as the scene may
// have changed in the meantime. A failed lookup ends the press there, and its action does not run.
engine::Routine DynamicButtonClick::SwitchScreen(std::string control) {
    ControlPress press;
    press.control = control;
    const engine::Resources& resources = engine::Resources::Get();
    press.offButton = resources.LoadSprite("Texture/" + control + "Off");
    press.onButton = resources.LoadSprite("Texture/" + control + "On");
    const bool toggle = IsToggle(control);
    // Lives in the coroutine's frame, so its destructor runs on each co_return and also when the
    // routine is destroyed during a wait.
    BlockGuard guard;

    // Step 0, the frame of the press.
    engine::SceneObject* object = RequireObject(control);
    if (object == nullptr) co_return;
    // The && stops early for other controls, so only the fire mode button needs a label at this
    // point.
    if (control == FIRE_MODE_BUTTON && !SetLabelColour(*object, FIRE_MODE_PRESSED)) co_return;
    auto* image = Require<engine::Image>(*object, "image");
    if (image == nullptr) co_return;
    // A toggle's two looks are its two states; step 2 sets the one that matches.
    if (!toggle) image->sprite = press.onButton;
    // For a control that clicks, a false from PlayAudio ends the press here, before the button is
    // blocked.
    if (PlaysClick(control) && !AudioList::PlayAudio(AudioList::BUTTON_CLICK)) co_return;
    GetWorld().SetTimeScale(1.0);
    auto* button = Require<engine::Button>(*object, "button");
    if (button == nullptr) co_return;
    // Blocked across both waits, so that a second press cannot start another routine for the same
    // control and run its action twice.
    button->interactable = false;
    // Handed to the guard before the first wait; a routine stopped in that wait would otherwise
    // leave the button blocked.
    guard.button = button->RefAs<engine::Button>();
    co_await engine::NextFrame{};

    // Step 1.
    object = RequireObject(control);
    if (object == nullptr) co_return;
    image = Require<engine::Image>(*object, "image");
    if (image == nullptr) co_return;
    if (!toggle) image->sprite = press.offButton;
    if (control == FIRE_MODE_BUTTON && !SetLabelColour(*object, FIRE_MODE_NORMAL)) co_return;
    co_await engine::NextFrame{};

    // Step 2.
    object = RequireObject(control);
    if (object == nullptr) co_return;
    button = Require<engine::Button>(*object, "button");
    if (button == nullptr) co_return;
    button->interactable = true;
    // The guard still unblocks the pressed object at the end, in case the name now finds another.
    press.object = object;
    RunAction(press);
}

// ShowToggle and ToggleMute dereference press.object without a check, so it must be set before
// this call.
void DynamicButtonClick::RunAction(const ControlPress& press) {
    const auto& actions = Actions();
    if (auto it = actions.find(press.control); it != actions.end()) it->second(*this, press);
}

void DynamicButtonClick::Update() {
    // A scene without the canvas has no loading panel: nothing to do, and nothing to report.
    engine::SceneObject* canvas = GetWorld().Find("Canvas");
    if (canvas == nullptr) return;
    engine::SceneObject* panel = canvas->FindChild(ScreenList::LOADING);
    if (panel == nullptr || !panel->ActiveSelf()) return;
    // Update passes here on each frame the panel is up; the flag keeps it to a single load.
    if (!loadStarted) {
        StartRoutine(BeginLoading(LOADING_SCENE));
        loadStarted = true;
    }

    engine::Image* bar = nullptr;
    if (engine::SceneObject* holder =
            GameStatus::GetChild(ScreenList::LOADING, "LoadingBarHolder")) {
        if (engine::SceneObject* value = holder->FindChild("Value"))
            bar = value->GetComponent<engine::Image>();
    }
    // The bar is only the picture of the wait; without it the load still goes on. Say so once.
    if (bar == nullptr && !barMissingReported) {
        barMissingReported = true;
        ReportError("\"LoadingPanel\" has no bar \"LoadingBarHolder/Value\" with an image");
    }
    if (percentage < 100.0f) {
        // The rate is drawn anew each frame, between 5 and 30 points a second, so going from 0 to
        // 100 takes roughly 3.3 to 20 seconds of game time. The figure is independent of how far
        // the real load has come.
        const float rate = GetWorld().GetRandom().Range(5.0f, 30.0f);
        percentage += rate * static_cast<float>(GetWorld().DeltaTime());
        if (bar != nullptr) bar->fillAmount = percentage / 100.0f;
    } else {
        // The last addition can overshoot, say 99.8 + 0.5 = 100.3; the next frame comes here and
        // settles on exactly 100.
        percentage = 100.0f;
        if (bar != nullptr) bar->fillAmount = 1.0f;
    }
    StartRoutine(EndLoading());
}

// Starts the load but keeps the new scene from taking over until EndLoading allows it. If no load
// could be started, async is null and EndLoading has nothing to release.
engine::Routine DynamicButtonClick::BeginLoading(std::string levelName) {
    async = GetWorld().LoadSceneAsync(levelName);
    if (!async) co_return;
    async->SetAllowSceneActivation(false);
    co_await engine::WaitFor{async};
}

// Update starts one of these on each frame the loading panel is up. Each waits 0.4 seconds in all
// and reads the percentage only then, so one begun at 95 may still release the scene if 100 was
// reached meanwhile, while one that wakes below 100 does nothing. Later ones only set the same
// flag again.
engine::Routine DynamicButtonClick::EndLoading() {
    co_await engine::WaitSeconds{0.1};
    co_await engine::WaitSeconds{0.3};
    if (async && percentage >= 100.0f) async->SetAllowSceneActivation(true);
}

}  // namespace game
