#pragma once
// The log lines of the advertising notification handlers, shared by every component that
// listens to placements so that they read the same in each.

namespace game::adlog {

inline constexpr const char* AD_LOADED = "HandleAdLoaded event received.";
inline constexpr const char* AD_FAILED_TO_LOAD =
    "HandleFailedToReceiveAd event received with message: ";
inline constexpr const char* AD_OPENED = "HandleAdOpened event received";
inline constexpr const char* AD_CLOSING = "HandleAdClosing event received";
inline constexpr const char* AD_CLOSED = "HandleAdClosed event received";
inline constexpr const char* AD_LEFT_APPLICATION = "HandleAdLeftApplication event received";
inline constexpr const char* INTERSTITIAL_LOADED = "HandleInterstitialLoaded event received.";
inline constexpr const char* INTERSTITIAL_FAILED_TO_LOAD =
    "HandleInterstitialFailedToLoad event received with message: ";
inline constexpr const char* INTERSTITIAL_OPENED = "HandleInterstitialOpened event received";
inline constexpr const char* INTERSTITIAL_CLOSING = "HandleInterstitialClosing event received";
inline constexpr const char* INTERSTITIAL_CLOSED = "HandleInterstitialClosed event received";
inline constexpr const char* INTERSTITIAL_LEFT_APPLICATION =
    "HandleInterstitialLeftApplication event received";

}  // namespace game::adlog
