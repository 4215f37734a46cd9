#include "CalendarDays.h"

#include <cmath>

namespace erp {

namespace {

// Days from 1970-01-01 to 1899-12-30 is -25569.
constexpr long kUnixEpochSerial = 25569;

// Howard Hinnant's days_from_civil / civil_from_days (proleptic Gregorian).
long DaysSinceUnixEpoch(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

double DaysFromCivil(int year, int month, int day) {
    return static_cast<double>(DaysSinceUnixEpoch(year, month, day) + kUnixEpochSerial);
}

CivilDate CivilFromDays(double days) {
    long z = static_cast<long>(std::floor(days)) - kUnixEpochSerial + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int WeekDay(double days) {
    // 1899-12-30 was a Saturday.
    const long whole = static_cast<long>(std::floor(days));
    return static_cast<int>(((whole + 6) % 7 + 7) % 7);
}

}  // namespace erp
