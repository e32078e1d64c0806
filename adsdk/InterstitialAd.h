#pragma once

#include <memory>
#include <string>

#include "adsdk/AdEvent.h"
#include "adsdk/AdNetwork.h"
#include "adsdk/AdRequest.h"
#include "adsdk/ShowOutcome.h"

namespace adsdk {

class AdPlacement;

/// A full-screen test ad. A loaded ad is good for one showing: Show uses it up, and the placement
/// must load again before it can show again. Main thread only. The object owns its placement:
/// destroying it (or calling Destroy) drops its queued notifications and releases its listeners.
/// Neither copyable nor movable; hold it in a std::optional or std::unique_ptr to replace it.
class InterstitialAd {
  public:
    /// Creates the placement on the given network; no request is made until LoadAd.
    explicit InterstitialAd(std::string adUnitId,
                            std::shared_ptr<AdNetwork> network = AdNetwork::Default());
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    /// Asks for an ad; OnAdLoaded or OnAdFailedToLoad follows from a later DeliverDue.
    void LoadAd(const AdRequest& request);
    /// Puts the loaded ad on screen and raises OnAdOpening. Shows nothing, raises nothing and
    /// says why in the outcome when no ad is loaded or an interstitial is already on screen.
    ShowOutcome Show();
    /// The player closes the ad: takes it off screen and raises OnAdClosed. False when it is not
    /// on screen.
    bool Close();
    /// The player taps the ad: raises OnAdLeavingApplication. False when it is not on screen.
    bool Click();
    /// Ends the placement; every later call does nothing.
    void Destroy();

    /// True from the delivery of an ad until it is shown or the placement destroyed.
    bool IsLoaded() const;
    /// True between Show and Close.
    bool IsShowing() const;
    const std::string& AdUnitId() const;

    /// Raised when an ad has loaded.
    AdEvent<>& OnAdLoaded();
    /// Raised with the network's message when a load fails.
    AdEvent<const std::string&>& OnAdFailedToLoad();
    /// Raised when the ad goes on screen.
    AdEvent<>& OnAdOpening();
    /// Raised when the player closes it.
    AdEvent<>& OnAdClosed();
    /// Raised when the ad takes the player out of the game.
    AdEvent<>& OnAdLeavingApplication();

  private:
    std::shared_ptr<AdPlacement> placement;
};

}  // namespace adsdk
