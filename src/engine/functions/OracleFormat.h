#pragma once

#include <string>
#include <string_view>

#include "Decimal.h"

namespace engine {

// Format models of TO_CHAR and TO_DATE. Dates are days since 1899-12-30 with
// the time of day as the fraction. Invalid models and values raise
// data::EngineError with Oracle's code and text.

// True when `model` is a number format ("09", "FM999.90"); TO_CHAR then reads
// its argument as a number, otherwise as a date.
bool IsNumberFormat(std::string_view model);

// TO_CHAR(number, model): 9 and 0 digits, "." or D, "," or G, the FM prefix;
// one leading position is kept for the sign; a value too wide gives '#'s.
std::string FormatNumber(const Decimal& value, std::string_view model);

// TO_CHAR(date, model): YYYY YYY YY Y RRRR RR MM DD DDD HH24 HH12 HH MI SS
// SSSSS AM PM, FM, "quoted text" and punctuation.
std::string FormatDate(double days, std::string_view model);

// TO_DATE(text, model) with the same elements; missing year and month are the
// current ones, a missing day is the 1st.
double ParseDate(std::string_view text, std::string_view model);

// The session's date format, used by TO_DATE without a model.
inline constexpr std::string_view kDefaultDateFormat = "DD/MM/RRRR HH24:MI:SS";

}  // namespace engine
