#include "DateRange.h"

#include <string>

#include "OracleError.h"
#include "Value.h"

namespace engine {

namespace {

constexpr int kFirstYear = -4712;
constexpr int kLastYear = 9999;

[[noreturn]] void OutOfRange(const std::string& what) {
    ThrowOracle(1841, "(full) year must be between -4713 and +9999, and not be 0: " + what);
}

}  // namespace

double CheckedDate(double days) {
    static const double first = data::EncodeDateTime(kFirstYear, 1, 1);
    static const double afterLast = data::EncodeDateTime(kLastYear + 1, 1, 1);
    // Before 1899-12-30 the time of day lies below the day number: the first
    // day's last second is first - 0.99999.
    if (!(days > first - 1 && days < afterLast)) OutOfRange("data " + data::NumberToText(days));
    return days;
}

int CheckedYear(std::int64_t year) {
    if (year < kFirstYear || year > kLastYear) OutOfRange("ano " + std::to_string(year));
    return static_cast<int>(year);
}

}  // namespace engine
