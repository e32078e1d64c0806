#pragma once

#include <memory>
#include <string>

#include "adsdk/AdEvent.h"
#include "adsdk/AdFormat.h"
#include "adsdk/AdPosition.h"
#include "adsdk/AdRequest.h"
#include "adsdk/AdSize.h"
#include "adsdk/ShowOutcome.h"

namespace adsdk {

class AdNetwork;
struct ServeResult;

/// The five notifications every placement raises.
enum class AdNotification { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };

/// The state of one placement, shared between its view (which owns it) and the network (which
/// only holds it weakly, so a notification queued for a placement that is gone is dropped).
/// Game code uses BannerView and InterstitialAd; this is their common inside. Main thread only.
class AdPlacement : public std::enable_shared_from_this<AdPlacement> {
  public:
    /// Makes a placement and registers it with the network (the process default when null).
    static std::shared_ptr<AdPlacement> Create(std::shared_ptr<AdNetwork> network, AdFormat format,
                                               std::string adUnitId, AdSize size,
                                               AdPosition position);

    AdPlacement(std::shared_ptr<AdNetwork> servingNetwork, AdFormat kind, std::string unitId,
                AdSize adSize, AdPosition adPosition);

    /// Asks the network for an ad; the result arrives as Loaded or FailedToLoad.
    void Load(const AdRequest& request);
    /// Banner: lets the strip show whenever it is loaded. Interstitial: puts the loaded ad on
    /// screen and uses it up.
    ShowOutcome Show();
    /// Banner: takes the strip off screen. Interstitial: no effect.
    void Hide();
    /// The player taps the ad; false when nothing of it is on screen to tap.
    bool Click();
    /// The player closes what the ad opened; false when nothing is open.
    bool Close();
    /// Ends the placement: drops its queued notifications and releases its listeners.
    void Destroy();

    /// Banner: told to show, loaded and not hidden. Interstitial: on screen.
    bool IsOnScreen() const;

    /// Applies a served result and raises the matching notification; called by the network.
    void FinishLoad(const ServeResult& result);
    /// Raises one notification; called by the network.
    void Raise(AdNotification notification, const std::string& message);

    const std::shared_ptr<AdNetwork> network;
    const AdFormat format;
    const std::string adUnitId;
    const AdSize size;
    const AdPosition position;

    bool loaded = false;
    /// Banner: told to show and not hidden since. Interstitial: on screen.
    bool shown = false;
    /// Banner only: its landing page is open after a tap.
    bool opened = false;
    bool destroyed = false;
    std::string label;

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;
};

}  // namespace adsdk
