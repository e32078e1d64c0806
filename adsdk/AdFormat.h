#pragma once

namespace adsdk {

/// The two kinds of placement the network serves.
enum class AdFormat { Banner, Interstitial };

}  // namespace adsdk
