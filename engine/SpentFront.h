#pragma once
// Lists whose oldest entries mostly leave first (a shot's holes, the calls due soonest) keep the
// place of their first live entry instead of closing up on every departure, which moved every
// entry behind it. The spent front before that place is given back here, once it is the larger
// part of the list: each entry is then moved about once, not once per departure ahead of it.

#include <cstddef>
#include <vector>

namespace engine {

/// Erases the spent front [0, head) of each list (side by side lists, index for index, all of the
/// first's size) when it is due, and sets `head` to 0 then.
template <class First, class... Rest>
void GiveBackSpentFront(size_t& head, std::vector<First>& first, std::vector<Rest>&... rest) {
    constexpr size_t AT_LEAST = 32;
    if (head < AT_LEAST || head * 2 < first.size()) return;
    const auto spent = static_cast<std::ptrdiff_t>(head);
    first.erase(first.begin(), first.begin() + spent);
    (rest.erase(rest.begin(), rest.begin() + spent), ...);
    head = 0;
}

}  // namespace engine
