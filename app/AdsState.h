#pragma once
// The "ads" key of the state dump: what the ad manager holds and asked for.

namespace app {

/// Adds the "ads" section to the state dump; safe to call more than once.
void AddAdsStateSection();

}  // namespace app
