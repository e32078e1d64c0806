#pragma once
// Restarts game time when an interstitial closes, but only for a build whose settings store says
// "ReturnCode" is 1; otherwise time stays stopped until the next control press.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ads/AdsIntegration.h"

namespace game {

class Google : public engine::Component {
  public:
    /// The ad manager to listen to; when unset (or a copy that removed itself), the registered one.
    engine::Ref<AdsIntegration> admob;

    void Start() override;

    /// What the listener does: time scale 1 when "ReturnCode" is 1.
    static void ReturnFromAd();
};

}  // namespace game
