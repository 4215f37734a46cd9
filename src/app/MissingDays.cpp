/*
 * Finds the days of a window that no given period covers, as ranges in date order with both ends
 * included, in one pass over the periods sorted by first day.
 */
#include "MissingDays.h"

#include <algorithm>

namespace app {

std::vector<DayRange> UncoveredDays(DayRange window, std::vector<DayRange> covered) {
    std::vector<DayRange> missing;
    if (window.last < window.first) return missing;
    std::sort(covered.begin(), covered.end(), [](const DayRange& a, const DayRange& b) { return a.first < b.first; });
    // The first day of the window not yet known to be covered.
    std::int64_t next = window.first;
    // Window 1 to 10 with periods 3-5 and 4-7: the first adds the gap 1-2 and moves next to 6, the
    // second moves it to 8, and 8-10 is added after the loop.
    for (const DayRange& period : covered) {
        if (period.last < period.first || period.last < next) continue;
        if (period.first > window.last) break;
        if (period.first > next) missing.push_back({next, period.first - 1});
        next = period.last + 1;
        if (next > window.last) return missing;
    }
    missing.push_back({next, window.last});
    return missing;
}

}  // namespace app
