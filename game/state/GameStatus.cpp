/*
 * Holds the operations on the game-wide static state: flow flags, save paths, advertising calls
 * and the panels of the two canvases. Panel changes hide the old panels, look up the new one,
 * activate it and only then write CurrentScreen, which GoBackCanvas later reads to choose where to
 * go back to. Scene objects and the ad manager are looked up at each call, so a missing one ends
 * that step with an error line instead of a stale pointer.
 */
#include "game/state/GameStatus.h"

#include "engine/audio/AudioSource.h"
#include "engine/Platform.h"
#include "game/ads/AdsIntegration.h"
#include "game/screens/DynamicButtonClick.h"
#include "game/state/AudioList.h"
#include "game/state/Report.h"
#include "game/state/ScreenList.h"

namespace game {

namespace {
engine::World& W() {
    return engine::World::Current();
}

// Removes the last path component along with its slash: "/a/b" gives "/a", while "/a" gives an
// empty string. A path without a slash comes back whole.
std::string CutAtLastSlash(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

// Puts exactly one slash between the parts when `a` lacks one. An empty `a` adds none, so the
// result is then just `b`, a relative path if `b` is one.
std::string Join(const std::string& a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (a.back() == '/') return a + std::string(b);
    return a + "/" + std::string(b);
}
}  // namespace

void GameStatus::Pause() {
    W().SetTimeScale(0.0);
}
void GameStatus::Resume() {
    W().SetTimeScale(1.0);
}

// This call and the three after it set both flags together, so none of them leaves Started and
// Finished true at once.
void GameStatus::Menu() {
    Started = false;
    Finished = false;
}

void GameStatus::GamePlay() {
    Started = true;
    Finished = false;
}

void GameStatus::GameOver() {
    Started = false;
    Finished = true;
}

void GameStatus::ShowResult() {
    Started = false;
    Finished = true;
}

void GameStatus::UpdateVolume(float volume) {
    for (auto* source : W().FindObjectsOfType<engine::AudioSource>())
        source->SetVolume(volume);
}

void GameStatus::UpdateSensitivity(float sensitivity) {
    (void)sensitivity;
}

std::string GameStatus::GetSavePath(std::string_view filename) {
    engine::Platform& platform = W().GetPlatform();
    switch (platform.Kind()) {
        case engine::PlatformKind::IPhone: {
            std::string path = platform.DataPath();
            // Drops five trailing characters, the length of "/Data", before the last component is
            // cut. For example "/x/Game.app/Data" becomes "/x/Game.app", then "/x", and the file
            // lands in "/x/Documents". A path of five characters or fewer becomes empty, which
            // makes the result relative.
            path = path.size() > 5 ? path.substr(0, path.size() - 5) : std::string();
            return Join(Join(CutAtLastSlash(path), "Documents"), filename);
        }
        case engine::PlatformKind::Android:
            // The file goes beside the persistent folder, not in it: "/d/pkg/files" with "save"
            // gives "/d/pkg/save".
            return Join(CutAtLastSlash(platform.PersistentDataPath()), filename);
        case engine::PlatformKind::Desktop:
            break;
    }
    // Same rule for the desktop, starting from the data folder: "/games/App_Data" with "save"
    // gives "/games/save".
    return Join(CutAtLastSlash(platform.DataPath()), filename);
}

namespace {
// The registered ad manager, or null with one error line.
AdsIntegration* AdManager() {
    AdsIntegration* manager = AdsIntegration::Instance.Get();
    if (manager == nullptr) ReportError("No ad manager has registered");
    return manager;
}
}  // namespace

void GameStatus::ShowBanner() {
    if (AdsIntegration* manager = AdManager()) manager->ShowBanner();
}

void GameStatus::HideBanner() {
    if (AdsIntegration* manager = AdManager()) manager->HideBanner();
}

void GameStatus::ShowInterstitial() {
    if (AdsIntegration* manager = AdManager()) manager->ShowInterstitial();
}

void GameStatus::LogGoogleAnalytics() {}

void GameStatus::AdsStartMainMenu() {
    if (AdsIntegration* manager = AdManager()) {
        // Both calls go through one lookup, so a missing manager writes one error line, not two.
        manager->ShowBanner();
        manager->LoadInterstitial();
    }
}

void GameStatus::AdsUpdateMainMenu() {}
void GameStatus::AdsAwakeGamePlay() {}
void GameStatus::AdsUpdateGamePlay() {}

engine::SceneObject* GameStatus::GetCanvasPanel(std::string_view panelName) {
    return GetCanvasPanel("Canvas", panelName);
}

engine::SceneObject* GameStatus::GetCanvasPanel(std::string_view canvasName,
                                                std::string_view panelName) {
    return GetChild(canvasName, panelName);
}

engine::SceneObject* GameStatus::GetChild(std::string_view parent, std::string_view child) {
    engine::SceneObject* p = RequireObject(parent);
    return p == nullptr ? nullptr : p->FindChild(child);
}

engine::SceneObject* GameStatus::RequireChild(std::string_view parent, std::string_view child) {
    engine::SceneObject* p = RequireObject(parent);
    if (p == nullptr) return nullptr;
    engine::SceneObject* c = p->FindChild(child);
    if (c == nullptr) ReportMissingChild(parent, child);
    return c;
}

std::vector<engine::SceneObject*> GameStatus::GetChildren(std::string_view parent) {
    engine::SceneObject* p = RequireObject(parent);
    // An empty list means either a missing parent or one without children; only the first writes
    // an error line.
    if (p == nullptr) return {};
    return p->Children();
}

bool GameStatus::HideAllCanvasPanels() {
    return HideAllCanvasPanels("Canvas");
}

bool GameStatus::HideAllCanvasPanels(std::string_view canvasName) {
    engine::SceneObject* canvas = RequireObject(canvasName);
    if (canvas == nullptr) return false;
    // Copy: deactivation hooks may not reorder children, but stay safe if they do.
    const auto panels = canvas->Children();
    for (engine::SceneObject* panel : panels)
        panel->SetActive(false);
    return true;
}

engine::SceneObject* GameStatus::SetCanvasScreen(std::string_view panelName) {
    // "BackCanvas" goes first, so when it is missing "Canvas" is left untouched. A missing panel
    // is noticed only after both canvases have been emptied.
    if (!HideAllCanvasPanels("BackCanvas")) return nullptr;
    if (!HideAllCanvasPanels()) return nullptr;
    engine::SceneObject* panel = RequireChild("Canvas", panelName);
    if (panel == nullptr) return nullptr;
    panel->SetActive(true);
    // Written last, so a failed switch keeps the previous name and back-navigation still starts
    // from there.
    CurrentScreen = std::string(panelName);
    return panel;
}

engine::SceneObject* GameStatus::SetCanvasScreen(std::string_view canvasName,
                                                 std::string_view panelName) {
    // "Canvas" is cleared whichever canvas is named, but "BackCanvas" only when it is the one
    // passed in.
    if (!HideAllCanvasPanels()) return nullptr;
    if (!HideAllCanvasPanels(canvasName)) return nullptr;
    engine::SceneObject* panel = RequireChild(canvasName, panelName);
    if (panel == nullptr) return nullptr;
    panel->SetActive(true);
    CurrentScreen = std::string(panelName);
    return panel;
}

namespace {
// One step back on "BackCanvas". The Escape key has no press feedback of its own, so the click
// comes from here; the on-screen control's press has played it already. False on a failed step.
bool MoveBack(bool viaButton, std::string_view target) {
    // The sound doubles as a precondition for the key path: if its object or audio source is
    // missing, the panel does not change.
    if (!viaButton && !AudioList::PlayAudio(AudioList::BUTTON_CLICK)) return false;
    return GameStatus::SetCanvasScreen("BackCanvas", target) != nullptr;
}

// Leaving the firing view: the guns go, then an interstitial on every second visit and the banner.
void LeaveFiringView() {
    auto* dispatcher = GameStatus::Get<DynamicButtonClick>("ButtonHandler");
    if (dispatcher == nullptr) {
        ReportError("No active scene object \"ButtonHandler\" with a DynamicButtonClick");
        return;
    }
    engine::SceneObject* holder = dispatcher->GunHolder.Get();
    if (holder == nullptr) {
        ReportError("The dispatcher on \"ButtonHandler\" has no gun holder");
        return;
    }
    // The guns are hidden before the ad manager is looked up, so they disappear even when no
    // manager has registered.
    holder->SetActive(false);
    AdsIntegration* manager = AdManager();
    if (manager == nullptr) return;
    // Even counts, such as 0, 2 and 4, show the interstitial before the banner; odd counts show
    // the banner alone.
    if (GameStatus::GamePlayVisits % 2 == 0) manager->ShowInterstitial();
    manager->ShowBanner();
}
}  // namespace

void GameStatus::GoBackCanvas(bool viaButton) {
    // Each row's target is no later row's panel, so one call moves at most one step.
    const std::string shown = CurrentScreen;
    // The chain tests a copy taken before the move, because SetCanvasScreen overwrites
    // CurrentScreen. EXIT therefore stops at MAIN_MENU, although MAIN_MENU itself leads to EXIT. A
    // panel not listed here ignores the request.
    if (shown == ScreenList::EXIT) {
        MoveBack(viaButton, ScreenList::MAIN_MENU);
    } else if (shown == ScreenList::MAIN_MENU) {
        MoveBack(viaButton, ScreenList::EXIT);
    } else if (shown == ScreenList::SETTING || shown == ScreenList::SELECT_WEAPON) {
        MoveBack(viaButton, ScreenList::MAIN_MENU);
    } else if (shown == ScreenList::HUD || shown == ScreenList::GAMEPLAY) {
        // The guns and ads are handled only once the selection panel is really on show; a failed
        // move leaves the guns as they were.
        if (MoveBack(viaButton, ScreenList::SELECT_WEAPON)) LeaveFiringView();
    }
}

}  // namespace game
