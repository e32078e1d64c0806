#pragma once

#include <memory>
#include <string>

#include "adsdk/AdDisplay.h"
#include "adsdk/AdEvent.h"
#include "adsdk/AdNetwork.h"
#include "adsdk/AdPosition.h"
#include "adsdk/AdRequest.h"
#include "adsdk/AdSize.h"

namespace adsdk {

class AdPlacement;

/// A banner placement: a test-ad strip at the top or bottom of the screen. It shows once it is
/// both loaded and told to show. Main thread only. The view owns its placement: destroying the
/// view (or calling Destroy) drops its queued notifications and releases its listeners. Neither
/// copyable nor movable; hold it in a std::optional or std::unique_ptr to replace it.
class BannerView {
  public:
    /// Creates the placement on the given network; no request is made until LoadAd.
    BannerView(std::string adUnitId, AdSize size, AdPosition position,
               std::shared_ptr<AdNetwork> network = AdNetwork::Default());
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// Asks for an ad; OnAdLoaded or OnAdFailedToLoad follows from a later DeliverDue. A failed
    /// reload keeps an ad that is already loaded.
    void LoadAd(const AdRequest& request);
    /// Lets the strip show, now if loaded or as soon as it loads.
    void Show();
    /// Takes the strip off screen; a later Show brings it back without reloading.
    void Hide();
    /// Ends the placement; every later call does nothing.
    void Destroy();

    /// The player taps the strip: raises OnAdOpening, then OnAdLeavingApplication. False when the
    /// strip is not on screen or its page is already open.
    bool Click();
    /// The player comes back from the page a tap opened: raises OnAdClosed. False when none is
    /// open.
    bool Close();

    /// True once an ad has been delivered, until Destroy.
    bool IsLoaded() const;
    /// True between Show and Hide, whether or not an ad has loaded yet.
    bool IsShown() const;
    /// True when the strip is actually on screen: shown and loaded.
    bool IsOnScreen() const;
    const std::string& AdUnitId() const;
    const AdSize& Size() const;
    AdPosition Position() const;

    /// Raised when an ad has loaded.
    AdEvent<>& OnAdLoaded();
    /// Raised with the network's message when a load fails.
    AdEvent<const std::string&>& OnAdFailedToLoad();
    /// Raised when a tap opens the ad's page over the game.
    AdEvent<>& OnAdOpening();
    /// Raised when that page is closed.
    AdEvent<>& OnAdClosed();
    /// Raised when the ad takes the player out of the game.
    AdEvent<>& OnAdLeavingApplication();

  private:
    std::shared_ptr<AdPlacement> placement;
};

}  // namespace adsdk
