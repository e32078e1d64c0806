#pragma once
// The splash logo: plays its sound from the first frame and freezes its animation once the sound
// is over; afterwards it counts five steps of `delay` seconds.

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class GameLogo : public engine::Component {
  public:
    /// Bullet objects of the splash, set by the scene; the logo leaves them as they are.
    std::vector<engine::Ref<engine::SceneObject>> bullets;
    /// Seconds per step after the sound.
    float delay = 1.0f;

    /// Steps counted since the sound ended, 0 to 5.
    int BulletIndex() const { return bulletIndex; }

    void Update() override;

  private:
    bool soundStarted = false;
    int bulletIndex = 0;
    float timer = 0.0f;
};

}  // namespace game
