#pragma once

namespace adsdk {

/// Where a banner strip sits on the screen; it always spans the full screen width.
enum class AdPosition { Top, Bottom };

}  // namespace adsdk
