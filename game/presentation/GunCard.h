#pragma once
// The card at the top of the firing view that says what the gun on show is: its name, and a line
// with its kind, what its magazine holds, the fire modes it has and how fast it fires, read from
// the gun itself whenever the current gun changes.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace game {

class Player;

class GunCard : public engine::Component {
  public:
    /// The card's two lines.
    engine::Ref<engine::SceneObject> title;
    engine::Ref<engine::SceneObject> details;
    /// What kind of gun each is, in catalogue order ("Pistol", "Machine gun", ...).
    std::vector<std::string> kinds;

    /// The details line of a gun: "Pistol  ·  10 rounds  ·  SINGLE SEMI  ·  400 rpm".
    static std::string Details(const std::string& kind, const Player& gun);

    void OnEnable() override { shown = -1; }
    void Update() override;

  private:
    int shown = -1;
};

}  // namespace game
