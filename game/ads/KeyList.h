#pragma once

namespace game {

/// Link keys; both are empty.
struct KeyList {
    static constexpr const char* RATE_US = "";
    static constexpr const char* MORE = "";
};

}  // namespace game
