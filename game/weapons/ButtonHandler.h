#pragma once
// The heads-up display's direct hooks to the current gun: the fire button's press and release
// (which hold semi-automatic fire and give the button its held look), and one-touch fire, reload
// and gun-switch operations.

#include "engine/Component.h"

namespace game {

class GunHandler;

class ButtonHandler final : public engine::Component {
  public:
    /// The rack (the GunHandler of "GameObject"), or null with one error line.
    static GunHandler* GunHandle();

    void Fire();
    /// The gun's quick reload only: no staged reload, no change to the display's state.
    void Reload();
    /// The rack's next and previous gun, without refilling it.
    void NextGun();
    void PreviousGun();
    void OnPointerDown();
    void OnPointerUp();

  protected:
    void DeclareOperations() override;
};

}  // namespace game
