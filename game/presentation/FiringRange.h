#pragma once
// The setting behind the gun on show: shown with the firing view (while "HudPanel" of "Canvas"
// is shown) and hidden elsewhere, so the selection view keeps its own backdrop; of the guns'
// shadows on the bench only the current gun's is shown, turned as the gun holder turns it.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <limits>
#include <vector>

namespace game {

class FiringRange : public engine::Component {
  public:
    /// The booth: bench, walls, lamp.
    engine::Ref<engine::SceneObject> setting;
    /// The gun holder, whose turn the shadow follows.
    engine::Ref<engine::SceneObject> holder;
    /// One shadow per gun, in catalogue order, lying on the bench under the holder.
    std::vector<engine::Ref<engine::SceneObject>> shadows;

    void Update() override;

  private:
    static constexpr int NO_SHADOW = -1;
    // The gun whose shadow the last update showed; none when hidden, unset before the first.
    int shownShadow_ = std::numeric_limits<int>::min();
};

}  // namespace game
