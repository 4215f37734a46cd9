#pragma once

#include <cstdint>
#include <vector>

namespace app {

// Whole days counted since 1899-12-30, both ends included.
struct DayRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool operator==(const DayRange&) const = default;
};

// The days of `window` that none of `covered` holds, as ranges in order.
// The covered periods may come in any order, overlap, touch, reach past the
// window or be empty (last before first).
std::vector<DayRange> UncoveredDays(DayRange window, std::vector<DayRange> covered);

}  // namespace app
