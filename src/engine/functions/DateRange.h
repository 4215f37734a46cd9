#pragma once

#include <cstdint>

namespace engine {

// Oracle's DATE runs from 1 January 4712 BC (year -4712 here) to
// 31 December 9999. Date arithmetic past either end raises ORA-01841 instead
// of reaching the calendar code with numbers it cannot hold.

// `days` (since 1899-12-30) when it lies in that range; ORA-01841 otherwise.
double CheckedDate(double days);

// `year` as an int when it lies in that range; ORA-01841 otherwise.
int CheckedYear(std::int64_t year);

}  // namespace engine
