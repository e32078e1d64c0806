#pragma once
// The round icons of a gun: icon k stands for round k + 1; only the first fifteen are ever used.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class Ammo final : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> AmmoList;

    /// The number of icons that are switched on.
    int LitCount() const;
};

}  // namespace game
