#pragma once
// Shows another label's text on its own: the round counter stays in view beside the reload
// button while the counter's own holder is hidden with the firing controls.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class TextMirror : public engine::Component {
  public:
    /// The object whose text is shown.
    engine::Ref<engine::SceneObject> source;

    void OnEnable() override { Copy(); }
    void Update() override { Copy(); }

  private:
    void Copy();
};

}  // namespace game
