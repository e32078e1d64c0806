#pragma once

namespace game {

/// The name of every panel; each is the name of a direct child of "Canvas" or "BackCanvas".
struct ScreenList {
    static constexpr const char* SPLASH = "SplashPanel";
    static constexpr const char* MAIN_MENU = "MainMenuPanel";
    static constexpr const char* SETTING = "SettingPanel";
    static constexpr const char* EXIT = "ExitPanel";
    static constexpr const char* SELECT_WEAPON = "SelectWeaponPanel";
    static constexpr const char* LOADING = "LoadingPanel";
    static constexpr const char* GAMEPLAY = "GamePlayPanel";
    static constexpr const char* HUD = "HudPanel";
    static constexpr const char* PAUSED = "PausedPanel";
    static constexpr const char* GAME_OVER = "GameOverPanel";
    static constexpr const char* GAME_COMPLETED = "GameCompletedPanel";
};

/// Kept for the game's data model; it has no members.
struct DataList {};

}  // namespace game
