#pragma once
// Game-wide state and the panel operations. Every field starts from its default when the process
// starts and keeps its value across scene loads; nothing is persisted.

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/state/Constant.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameStatus {
  public:
    static inline int GamePlayVisits = 0;
    static inline bool Vibration = true;
    static inline bool ShellNoise = true;
    static inline float Volume = 1.0f;
    static inline float Sensitivity = 1.5f;
    static inline float ScopeSensitivity = 0.5f;
    static inline bool SplashShown = false;
    static inline std::string CurrentScreen = "SplashPanel";
    static inline std::string GameOverStatus;
    static inline bool Started = false;
    static inline bool Finished = false;
    static inline bool InfinityMode = false;
    static inline std::string CurrentScene = "MainMenuPanel";
    static inline std::vector<engine::Ref<engine::SceneObject>> InfinityEnemies;
    static inline int Killed = 0;
    static inline int Coins = 0;
    static inline int Score = 0;
    static inline float Seconds = 0.0f;
    static inline std::string Message = Constant::FirstMessage;
    static inline bool CommingFromGamePlay = false;

    /// Never set: the game creates no GameStatus object.
    bool ScreenShotMode = false;

    // --- time and flow flags ---
    static void Pause();
    static void Resume();
    static void Menu();
    static void GamePlay();
    static void GameOver();
    static void ShowResult();
    /// Sets the volume of every audio source on an active object; Volume is left as it is.
    static void UpdateVolume(float volume);
    static void UpdateSensitivity(float sensitivity);
    /// The full path of a file the game may write, after the platform's data-path rule.
    static std::string GetSavePath(std::string_view filename);

    // --- panels (null results: see each call) ---
    /// The first direct child of "Canvas" named panelName, or null (an error line only when
    /// "Canvas" itself is missing).
    static engine::SceneObject* GetCanvasPanel(std::string_view panelName);
    static engine::SceneObject* GetCanvasPanel(std::string_view canvasName,
                                               std::string_view panelName);
    /// The first direct child of the active object `parent` named `child`; null when either is
    /// missing, with an error line only for a missing parent.
    static engine::SceneObject* GetChild(std::string_view parent, std::string_view child);
    /// As GetChild, but a missing child writes an error line too: for steps that need it.
    static engine::SceneObject* RequireChild(std::string_view parent, std::string_view child);
    static std::vector<engine::SceneObject*> GetChildren(std::string_view parent);
    /// Deactivates every direct child of "Canvas"; false (error line) when it is missing.
    static bool HideAllCanvasPanels();
    static bool HideAllCanvasPanels(std::string_view canvasName);
    /// Shows one panel of "Canvas" alone across both canvases; null (one error line) on failure.
    static engine::SceneObject* SetCanvasScreen(std::string_view panelName);
    /// Hides "Canvas" and `canvasName`, then shows the panel; null (one error line) on failure.
    static engine::SceneObject* SetCanvasScreen(std::string_view canvasName,
                                                std::string_view panelName);
    /// The component T of the active object named `name`, or null.
    template <class T>
    static T* Get(std::string_view name) {
        engine::SceneObject* object = engine::World::Current().Find(name);
        return object == nullptr ? nullptr : object->GetComponent<T>();
    }

    // --- back-navigation ---
    /// Moves from the panel on show to the one before it (at most one step); leaving the firing
    /// view also hides the guns and gives the advertising its turn. `viaButton` is true when the
    /// on-screen control asked, whose press has played the click already.
    static void GoBackCanvas(bool viaButton);

    // --- advertising hooks: they reach the registered ad manager; with none, one error line ---
    /// Shows the ad manager's banner.
    static void ShowBanner();
    /// Hides the ad manager's banner.
    static void HideBanner();
    /// Shows the ad manager's interstitial.
    static void ShowInterstitial();
    /// No analytics are sent; kept for callers that expect the hook.
    static void LogGoogleAnalytics();
    /// What the main menu asks before its first frame: the banner, then an interstitial load.
    static void AdsStartMainMenu();
    /// No per-frame ad work in the main menu.
    static void AdsUpdateMainMenu();
    /// No ad work when the firing scene wakes.
    static void AdsAwakeGamePlay();
    /// No per-frame ad work in the firing view.
    static void AdsUpdateGamePlay();
};

}  // namespace game
