// DATE functions: days since 1899-12-30, inside Oracle's range.
#include <cmath>

#include "DateRange.h"
#include "FunctionArguments.h"
#include "FunctionImplementations.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "SessionContext.h"
#include "TextUtil.h"
#include "Value.h"

namespace engine {

namespace {

// TRUNC(date, fmt) and ROUND(date, fmt): the start of the day, month, year,
// hour or minute that holds the date, or for ROUND the nearest one (a month
// rounds up from the 16th, a year from the 1st of July).
double DateToUnit(double days, const std::string& format, bool round) {
    const double whole = std::floor(days * 86400.0 + 0.5) / 86400.0;  // DATE keeps whole seconds
    const data::CivilDateTime t = data::DecodeDateTime(whole);
    if (format == "DD" || format == "DDD" || format == "J") return CheckedDate(std::floor(round ? whole + 0.5 : whole));
    if (format == "MM" || format == "MON" || format == "MONTH" || format == "RM") {
        if (!round || t.day < 16) return data::EncodeDateTime(t.year, t.month, 1);
        return t.month == 12 ? data::EncodeDateTime(t.year + 1, 1, 1) : data::EncodeDateTime(t.year, t.month + 1, 1);
    }
    if (format == "SYYYY" || format == "YYYY" || format == "YEAR" || format == "SYEAR" || format == "YYY" ||
        format == "YY" || format == "Y" || format == "RRRR")
        return data::EncodeDateTime(round && t.month >= 7 ? t.year + 1 : t.year, 1, 1);
    if (format == "HH" || format == "HH24" || format == "HH12")
        return data::EncodeDateTime(t.year, t.month, t.day, t.hour) + (round && t.minute >= 30 ? 1.0 / 24 : 0.0);
    if (format == "MI")
        return data::EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute) +
               (round && t.second >= 30 ? 1.0 / 1440 : 0.0);
    ThrowOracle(1821, "date format not recognized: '" + format + "'");
}

}  // namespace

// The date form of ROUND and TRUNC: a second argument that is text but no number.
bool DateFormArgs(int n, Args v) {
    return n == 2 && sqlite3_value_type(v[1]) == SQLITE_TEXT &&
           !Decimal::FromText(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
}

void DateUnitResult(sqlite3_context* c, Args v, bool round) {
    const auto days = DateArg(v[0]);
    if (!days) return sqlite3_result_null(c);
    const std::string format = data::UpperAscii(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
    sqlite3_result_double(c, DateToUnit(*days, format, round));
}

void ToDateFn(sqlite3_context* c, int n, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER || sqlite3_value_type(v[0]) == SQLITE_FLOAT) {
        // A DATE given to TO_DATE goes through the session format and back: the
        // same date to the second.
        const double days = CheckedDate(sqlite3_value_double(v[0]));
        return sqlite3_result_double(c, std::floor(days * 86400.0 + 0.5) / 86400.0);
    }
    const auto text = TextArg(v[0]);
    const auto model = n == 2 ? TextArg(v[1]) : std::optional<std::string>(std::string(kDefaultDateFormat));
    if (!text || !model) return sqlite3_result_null(c);
    sqlite3_result_double(c, ParseDate(*text, *model));
}

void AddMonthsFn(sqlite3_context* c, int, Args v) {
    const auto days = DateArg(v[0]);
    const auto months = IntegerArg(v[1]);
    if (!days || !months) return sqlite3_result_null(c);
    const data::CivilDateTime t = data::DecodeDateTime(*days);
    const double timeOfDay = *days - std::floor(*days);
    // Months past the whole DATE range cannot land inside it (and would overflow).
    constexpr std::int64_t kMonthsAcrossRange = 12 * 15000;
    if (*months > kMonthsAcrossRange || *months < -kMonthsAcrossRange) CheckedYear(t.year + *months / 12);
    const std::int64_t total = static_cast<std::int64_t>(t.year) * 12 + (t.month - 1) + *months;
    const std::int64_t yearOfTotal = (total >= 0 ? total : total - 11) / 12;  // rounded down
    const int year = CheckedYear(yearOfTotal);
    const int month = static_cast<int>(total - yearOfTotal * 12) + 1;
    const int last = data::DaysInMonth(year, month);
    // The last day of a month goes to the last day of the target month.
    const int day = t.day == data::DaysInMonth(t.year, t.month) || t.day > last ? last : t.day;
    sqlite3_result_double(c, data::EncodeDateTime(year, month, day) + timeOfDay);
}

void LastDayFn(sqlite3_context* c, int, Args v) {
    const auto days = DateArg(v[0]);
    if (!days) return sqlite3_result_null(c);
    const data::CivilDateTime t = data::DecodeDateTime(*days);
    const double timeOfDay = *days - std::floor(*days);
    sqlite3_result_double(c, data::EncodeDateTime(t.year, t.month, data::DaysInMonth(t.year, t.month)) + timeOfDay);
}

void SysdateFn(sqlite3_context* c, int, Args) { sqlite3_result_double(c, ContextOf(c).statementClock); }

}  // namespace engine
