#pragma once
// Starts the screen flow: the first copy becomes the single instance for the run, keeps the screen
// awake, goes full screen, shows the splash for lifeTime seconds and hands over to a panel or a
// scene. A copy met later (its scene loaded again) removes itself and shows its hand-over panel.

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace game {

class ScreenManager : public engine::Component {
  public:
    bool isSplash = true;
    std::string canvas;
    std::string splash;
    std::string trigger;
    float lifeTime = 4.0f;
    bool triggerIsScene = false;

    /// The single live instance (empty before the first is created).
    static inline engine::Ref<ScreenManager> Instance;
    /// Set once the splash has been handed over; a later scene load shows no splash.
    static inline bool SplashShown = false;

    const std::string& CurrentScreen() const { return currentScreen; }
    void SetCurrentScreen(std::string screen) { currentScreen = std::move(screen); }

    /// As GameStatus::GetChild, but a missing child writes "Invalid name for parent or for : X.".
    static engine::SceneObject* GetChild(std::string_view parentName, std::string_view childName);
    /// Hides every child of `parent`, shows `child` and records it as the instance's screen.
    static engine::SceneObject* SetActive(std::string_view parent, std::string_view child);
    static engine::SceneObject* SetActive(std::string_view panel);

    void OnCreate() override;
    void Start() override;

  protected:
    void DeclareOperations() override;

  private:
    static bool HideAllChildren(std::string_view parentName);
    void LifeTime();

    std::string currentScreen;
};

}  // namespace game
