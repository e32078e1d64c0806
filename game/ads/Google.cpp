#include "game/ads/Google.h"

#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/state/Report.h"

namespace game {

void Google::Start() {
    AdsIntegration* target = admob.Get();
    if (target == nullptr || target->Object().IsDestroyPending())
        target = AdsIntegration::Instance.Get();
    if (target == nullptr) {
        ReportMissingComponent(Object().Name(), "ad manager to listen to");
        return;
    }
    // The listener holds nothing of this component: it outlives the scene that carried it, as
    // the ad manager does.
    target->AddAdCompleted([](AdsIntegration&, const AdEventArgs&) { ReturnFromAd(); });
}

void Google::ReturnFromAd() {
    engine::World& world = engine::World::Current();
    if (world.Settings().GetInt("ReturnCode", 0) == 1) world.SetTimeScale(1.0);
}

}  // namespace game
