#pragma once
// The gun rack on "GameObject": the seventeen gun objects in catalogue order, exactly one of them
// active, and the index of the current one (shared by every rack, kept across scene loads).

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class Player;

class GunHandler final : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> guns;
    static inline int index = 0;

    /// The gun at `index` (null when the slot is empty or gone).
    engine::SceneObject* CurrentGun() const;
    /// The current gun's Player, or null with one error line.
    Player* CurrentPlayer() const;
    int GetCurrentGunIndex() const { return index; }
    void ShowGun(int gunIndex);
    void NextGun();
    void PreviousGun();
    void HideAll();
    void Show(int slot);

    /// The rotate buttons, passed on to the current gun.
    void OnPointerDownRotateLeft();
    void OnPointerUpRotateLeft();
    void OnPointerDownRotateRight();
    void OnPointerUpRotateRight();

    /// The rack: the GunHandler of the active "GameObject", or null with one error line.
    static GunHandler* Find();

    void Start() override;

  protected:
    void DeclareOperations() override;
};

}  // namespace game
