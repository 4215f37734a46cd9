/*
 * Converts numbers and dates to text and text to dates, following Oracle format models. Numbers
 * are laid out digit by digit from an exact decimal, with no floating point involved. For dates,
 * one parser turns the model into a list of tokens that both directions walk: formatting appends
 * text for each token, while reading moves a cursor through the input and collects fields. The
 * collected fields are checked for range only at the end, when they are encoded as a day number,
 * so the order of elements in the model does not matter to the checks.
 */
#include "OracleFormat.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "DateRange.h"
#include "OracleError.h"
#include "TextUtil.h"
#include "Value.h"

namespace engine {

namespace {

std::string Upper(std::string_view s) { return data::UpperAscii(s); }

// Case is ignored in `s` only, so `word` must be given in capitals. `at` must not exceed s.size(),
// because the subtraction is unsigned and would wrap.
bool StartsWith(std::string_view s, std::size_t at, std::string_view word) {
    return s.size() - at >= word.size() && Upper(s.substr(at, word.size())) == word;
}

[[noreturn]] void BadNumberFormat(std::string_view model) {
    ThrowOracle(1481, "invalid number format model: '" + std::string(model) + "'");
}

[[noreturn]] void BadDateFormat(std::string_view model) {
    ThrowOracle(1821, "date format not recognized: '" + std::string(model) + "'");
}

// Zero-pads to a minimum width: 7 with width 2 gives "07". A longer value is written whole, not
// cut.
std::string Padded(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

// The punctuation a model may hold without quotes. DateText::Literal uses the same set to decide
// which characters can stand for one another in the input.
bool IsDateLiteralChar(char c) {
    return c == '-' || c == '/' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' ';
}

// One element of a date model.
enum class DateElement {
    Literal,
    Year4,
    Year3,
    Year2,
    Year1,
    RoundYear4,
    RoundYear2,
    Month,
    Day,
    DayOfYear,
    Hour24,
    Hour12,
    Minute,
    Second,
    SecondsOfDay,
    Meridian
};

struct DateToken {
    DateElement element;
    std::string literal;  // for Literal
    // Stored in each token because FM can be switched on and off inside one model.
    bool fillMode;        // FM in force: no leading zeros
};

// Splits a model into tokens from left to right, each step consuming an FM switch, a quoted text,
// one punctuation character or one element name. Anything else, or a quote left open, raises
// ORA-01821, so callers get either a complete token list or an exception.
std::vector<DateToken> ParseDateModel(std::string_view model) {
    // The first match wins, so a name must come before any shorter name that begins it: with SS
    // ahead of SSSSS, the longer element would be read as SS, SS and a stray S. Keep that order
    // when adding elements.
    static const std::pair<const char*, DateElement> kElements[] = {
        {"SSSSS", DateElement::SecondsOfDay}, {"YYYY", DateElement::Year4},  {"RRRR", DateElement::RoundYear4},
        {"HH24", DateElement::Hour24},        {"HH12", DateElement::Hour12}, {"YYY", DateElement::Year3},
        {"DDD", DateElement::DayOfYear},      {"YY", DateElement::Year2},    {"RR", DateElement::RoundYear2},
        {"MM", DateElement::Month},           {"DD", DateElement::Day},      {"HH", DateElement::Hour12},
        {"MI", DateElement::Minute},          {"SS", DateElement::Second},   {"AM", DateElement::Meridian},
        {"PM", DateElement::Meridian},        {"Y", DateElement::Year1},
    };
    std::vector<DateToken> tokens;
    bool fill = false;
    for (std::size_t i = 0; i < model.size();) {
        // FM is a switch: a second FM brings the leading zeros back for the elements after it.
        if (StartsWith(model, i, "FM")) {
            fill = !fill;
            i += 2;
            continue;
        }
        if (model[i] == '"') {
            const auto close = model.find('"', i + 1);
            if (close == std::string_view::npos) BadDateFormat(model);
            tokens.push_back({DateElement::Literal, std::string(model.substr(i + 1, close - i - 1)), fill});
            i = close + 1;
            continue;
        }
        if (IsDateLiteralChar(model[i])) {
            tokens.push_back({DateElement::Literal, std::string(1, model[i]), fill});
            ++i;
            continue;
        }
        bool found = false;
        for (const auto& [text, element] : kElements) {
            if (StartsWith(model, i, text)) {
                tokens.push_back({element, std::string(), fill});
                i += std::string_view(text).size();
                found = true;
                break;
            }
        }
        if (!found) BadDateFormat(model);
    }
    return tokens;
}

// Adds the lengths of the months before this one to the day: 1 March 2024 is 1 + 31 + 29 = 61.
int DayOfYear(int year, int month, int day) {
    int n = day;
    for (int m = 1; m < month; ++m) n += data::DaysInMonth(year, m);
    return n;
}

// The current date in the machine's local time zone, with the time left at midnight. ParseDate
// takes its default year and month from it, and the short year elements take their missing leading
// digits.
data::CivilDateTime Today() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return data::CivilDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0, 0};
}

}  // namespace

bool IsNumberFormat(std::string_view model) {
    bool digit = false;
    std::string_view rest = model;
    if (StartsWith(rest, 0, "FM")) rest.remove_prefix(2);
    for (char c : rest) {
        if (c == '9' || c == '0')
            digit = true;
        else if (c != '.' && c != ',' && c != 'D' && c != 'G' && c != 'd' && c != 'g')
            return false;
    }
    // At least one 9 or 0 is required. Without this, "DD" would pass as a number format, since D
    // is also accepted as the decimal point.
    return digit;
}

// Splits the model at its point, rounds the value to the decimals available, then fills the
// integer positions from right to left. For 1234.5 under "9,999.00" the scaled digits are
// "123450", cut into "1234" and "50", and the result is " 1,234.50", where the leading blank is
// the sign position.
std::string FormatNumber(const Decimal& value, std::string_view model) {
    std::string_view body = model;
    const bool fm = StartsWith(body, 0, "FM");
    if (fm) body.remove_prefix(2);
    if (!body.empty() && body[0] == ',') BadNumberFormat(model);  // a comma cannot begin the model
    std::string intModel, fracModel;
    bool point = false;
    for (char c : body) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == '.' || u == 'D') {
            if (point) BadNumberFormat(model);
            point = true;
        } else if (u == '9' || u == '0') {
            (point ? fracModel : intModel) += u;
        } else if (u == ',' || u == 'G') {
            if (point) BadNumberFormat(model);
            intModel += ',';
        } else {
            BadNumberFormat(model);
        }
    }
    const int places = static_cast<int>(fracModel.size());
    const Decimal rounded = Round(value, places);
    // The sign is taken after rounding, so -0.004 with two decimals prints as zero without a
    // minus.
    const bool negative = rounded.IsNegative() && !rounded.IsZero();
    // Digits of the absolute value with exactly `places` decimals.
    const Decimal scaled = Truncate(Multiply(negative ? Negate(rounded) : rounded, Decimal{1, places}), 0);
    // Digits() leaves out the trailing zeros that Normalized() moves into the exponent.
    std::string digits;
    // `scaled` is a whole number, so its normalized exponent is not negative and counts the zeros
    // to put back: 123450 becomes 12345 with exponent 1. Zero leaves `digits` empty for the
    // padding below.
    if (!scaled.IsZero()) {
        const Decimal whole = scaled.Normalized();
        digits = whole.Digits() + std::string(static_cast<std::size_t>(whole.exponent), '0');
    }
    // Guarantees enough digits for the fraction, so the substr calls cannot start before the text:
    // 0.05 with two places has the digits "5", which become "05".
    if (digits.size() < static_cast<std::size_t>(places)) digits.insert(0, places - digits.size(), '0');
    const std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(places));
    std::string integer = digits.substr(0, digits.size() - static_cast<std::size_t>(places));

    std::size_t intPositions = 0;
    for (char c : intModel) intPositions += c != ',';
    // One position more than the model without its FM, for the sign. Overflow fills the same
    // width: 1000 under "999" gives "####".
    const std::size_t width = body.size() + 1;
    if (integer.size() > intPositions) return std::string(width, '#');
    // With decimals in the model, an empty integer part stays empty and shows a digit only where
    // the model has a 0: 0.5 gives ".50" under "9.00" but "0.50" under "0.00".
    if (integer.empty() && places == 0) integer = "0";  // zero shows one digit

    // From the first 0 of the model rightwards, unused positions print as zeros; to its left they
    // are blank. So 5 under "9099" gives "005" after blanks.
    const std::size_t firstZero = intModel.find('0');
    std::string out;
    std::size_t next = integer.size();  // digits still to place, from the right
    for (std::size_t i = intModel.size(); i-- > 0;) {
        const char m = intModel[i];
        if (m == ',') {
            out.insert(out.begin(), ',');
            continue;
        }
        if (next > 0)
            out.insert(out.begin(), integer[--next]);
        else if (firstZero != std::string::npos && i >= firstZero)
            out.insert(out.begin(), '0');
        else
            out.insert(out.begin(), ' ');
    }
    // A group separator with no digit to its left becomes a blank.
    for (std::size_t i = 0; i < out.size() && (out[i] == ' ' || out[i] == ','); ++i) out[i] = ' ';
    std::string frac = fraction;
    // FM drops trailing zeros only where the model has a 9, and stops at the first position that
    // has a 0. The point itself stays: 2 under "FM990.99" gives "2.", and under "FM990.90" it
    // gives "2.00".
    if (fm)
        while (!frac.empty() && frac.back() == '0' && fracModel[frac.size() - 1] == '9') frac.pop_back();
    if (point) out += "." + frac;
    // The minus goes directly before the first printed character, after the blanks, so -5 under
    // "999" gives "  -5".
    std::size_t lead = out.find_first_not_of(' ');
    if (lead == std::string::npos) lead = out.size();
    std::string result = std::string(lead, ' ') + (negative ? "-" : "") + out.substr(lead);
    if (fm) return std::string(data::Trim(result));
    if (result.size() < width) result.insert(0, width - result.size(), ' ');
    return result;
}

std::string FormatDate(double days, std::string_view model) {
    const auto tokens = ParseDateModel(model);
    // Whole seconds, as Oracle's DATE keeps them.
    const double rounded = std::floor(CheckedDate(days) * 86400.0 + 0.5) / 86400.0;
    // Decoding the rounded value lets a fraction just under a full second carry into the minute,
    // hour or day.
    const data::CivilDateTime t = data::DecodeDateTime(rounded);
    std::string out;
    for (const auto& token : tokens) {
        const auto number = [&](long long v, int width) {
            out += token.fillMode ? std::to_string(v) : Padded(v, width);
        };
        switch (token.element) {
            case DateElement::Literal: out += token.literal; break;
            case DateElement::Year4:
            case DateElement::RoundYear4: number(t.year, 4); break;
            case DateElement::Year3: number(t.year % 1000, 3); break;
            case DateElement::Year2:
            // On output RR and RRRR print the same as YY and YYYY; the century rule matters only
            // when reading.
            case DateElement::RoundYear2: number(t.year % 100, 2); break;
            case DateElement::Year1: number(t.year % 10, 1); break;
            case DateElement::Month: number(t.month, 2); break;
            case DateElement::Day: number(t.day, 2); break;
            case DateElement::DayOfYear: number(DayOfYear(t.year, t.month, t.day), 3); break;
            case DateElement::Hour24: number(t.hour, 2); break;
            // Midnight and noon both print as 12, and 13 prints as 1.
            case DateElement::Hour12: number(t.hour % 12 == 0 ? 12 : t.hour % 12, 2); break;
            case DateElement::Minute: number(t.minute, 2); break;
            case DateElement::Second: number(t.second, 2); break;
            case DateElement::SecondsOfDay: number(t.hour * 3600 + t.minute * 60 + t.second, 5); break;
            // AM and PM in the model are interchangeable: the hour decides which one is printed.
            case DateElement::Meridian: out += t.hour < 12 ? "AM" : "PM"; break;
        }
    }
    return out;
}

namespace {

// What TO_DATE read of each element; what the text leaves out keeps Oracle's
// default (this year and month, the first day, midnight).
struct DateFields {
    // The zero year and month are placeholders that DateOfFields refuses; ParseDate overwrites
    // them with the current ones before reading.
    int year = 0, month = 0, day = 1, hour = 0, minute = 0, second = 0;
    // -1 means that no SSSSS was read, since 0 is a valid value (midnight).
    int secondsOfDay = -1;
    // `meridian` is set by a 12-hour element, not by AM or PM, and makes DateOfFields apply the
    // 1..12 range. `pm` has an effect only together with it.
    bool pm = false, meridian = false;
};

// A cursor over TO_DATE's text.
class DateText {
public:
    explicit DateText(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    std::string Quoted() const { return "'" + std::string(text_) + "'"; }

    // A number of at most `maxDigits` digits after any blanks: its value and
    // how many digits it had.
    std::pair<int, int> Number(int maxDigits) {
        // The digit limit lets elements follow each other without separators: "20240115" under
        // "YYYYMMDD" is read as 2024, 01 and 15. The digit count is returned for RRRR, which has
        // to tell "24" from "0024".
        SkipBlanks();
        int v = 0, n = 0;
        while (at_ < text_.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            v = v * 10 + (text_[at_++] - '0');
            ++n;
        }
        if (n == 0) ThrowOracle(1858, "a non-numeric character was found where a numeric was expected: " + Quoted());
        return {v, n};
    }

    // Punctuation is lenient: any character of the set matches any other, and one absent from the
    // input is skipped without moving the cursor. So "2024/01/15" and "20240115" both fit
    // "YYYY-MM-DD". Other characters, such as quoted letters, must match exactly, including case.
    void Literal(const std::string& literal) {
        for (char c : literal) {
            if (at_ < text_.size() && (text_[at_] == c || (IsDateLiteralChar(c) && IsDateLiteralChar(text_[at_]))))
                ++at_;
            else if (!IsDateLiteralChar(c))
                ThrowOracle(1861, "literal does not match format string: " + Quoted());
        }
    }

    // AM or PM; true for PM.
    bool Meridian() {
        const bool pm = StartsWith(text_, at_, "PM");
        if (!pm && !StartsWith(text_, at_, "AM")) ThrowOracle(1855, "AM/A.M. or PM/P.M. required: " + Quoted());
        at_ += 2;
        return pm;
    }

    void SkipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

void ReadElement(const DateToken& token, const data::CivilDateTime& today, DateText& text, DateFields& f) {
    switch (token.element) {
        case DateElement::Literal: text.Literal(token.literal); break;
        case DateElement::Year4:
        case DateElement::RoundYear4: {
            const auto [v, n] = text.Number(4);
            f.year = v;
            // Only one or two digits get a century: "49" becomes 2049 and "50" becomes 1950, while
            // "0049" stays year 49.
            if (token.element == DateElement::RoundYear4 && n <= 2) f.year = v < 50 ? 2000 + v : 1900 + v;
            break;
        }
        // The short year forms borrow the missing leading digits from today's year: in 2025, "024"
        // under YYY gives 2000 + 24 = 2024.
        case DateElement::Year3: f.year = today.year / 1000 * 1000 + text.Number(3).first; break;
        case DateElement::Year2: f.year = today.year / 100 * 100 + text.Number(2).first; break;
        case DateElement::Year1: f.year = today.year / 10 * 10 + text.Number(1).first; break;
        case DateElement::RoundYear2: {
            const int v = text.Number(2).first;
            f.year = v < 50 ? 2000 + v : 1900 + v;
            break;
        }
        case DateElement::Month: f.month = text.Number(2).first; break;
        case DateElement::Day: f.day = text.Number(2).first; break;
        case DateElement::DayOfYear: ThrowUnsupported("TO_DATE com DDD", {});
        case DateElement::Hour24: f.hour = text.Number(2).first; break;
        case DateElement::Hour12:
            f.hour = text.Number(2).first;
            f.meridian = true;
            break;
        case DateElement::Minute: f.minute = text.Number(2).first; break;
        case DateElement::Second: f.second = text.Number(2).first; break;
        case DateElement::SecondsOfDay: f.secondsOfDay = text.Number(5).first; break;
        case DateElement::Meridian: f.pm = text.Meridian(); break;
    }
}

// The date the fields name, refused as Oracle refuses it when a field is out of range.
double DateOfFields(DateFields f, const std::string& quoted) {
    if (f.year < -4712 || f.year > 9999 || f.year == 0)
        ThrowOracle(1841, "(full) year must be between -4713 and +9999, and not be 0: " + quoted);
    // The month must be checked before the day, because the day's limit is looked up by month.
    if (f.month < 1 || f.month > 12) ThrowOracle(1843, "not a valid month: " + quoted);
    if (f.day < 1 || f.day > data::DaysInMonth(f.year, f.month))
        ThrowOracle(1847, "day of month must be between 1 and last day of month: " + quoted);
    if (f.meridian) {
        if (f.hour < 1 || f.hour > 12) ThrowOracle(1849, "hour must be between 1 and 12: " + quoted);
        // Turns the 12-hour value into 0..23: 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes
        // 13.
        f.hour = f.hour % 12 + (f.pm ? 12 : 0);
    }
    if (f.hour > 23) ThrowOracle(1850, "hour must be between 0 and 23: " + quoted);
    if (f.minute > 59) ThrowOracle(1851, "minutes must be between 0 and 59: " + quoted);
    if (f.second > 59) ThrowOracle(1852, "seconds must be between 0 and 59: " + quoted);
    // SSSSS replaces hour, minute and second, whatever other elements gave: 45296 becomes
    // 12:34:56.
    if (f.secondsOfDay >= 0) {
        if (f.secondsOfDay > 86399) ThrowOracle(1853, "seconds in day must be between 0 and 86399: " + quoted);
        f.hour = f.secondsOfDay / 3600;
        f.minute = f.secondsOfDay / 60 % 60;
        f.second = f.secondsOfDay % 60;
    }
    return data::EncodeDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

}  // namespace

double ParseDate(std::string_view text, std::string_view model) {
    const auto tokens = ParseDateModel(model);
    // Read once, so the defaults and the short years of one call rest on the same day even around
    // midnight.
    const data::CivilDateTime today = Today();
    DateFields fields;
    fields.year = today.year;
    fields.month = today.month;
    DateText reader(text);
    for (const auto& token : tokens) {
        // A shorter text is accepted: "15" under "DD/MM/RRRR" gives day 15 of the current month
        // and year. The defaults are still range-checked with the rest, so "31" fails in a month
        // of 30 days.
        if (reader.AtEnd()) break;  // the rest of the model takes its defaults
        ReadElement(token, today, reader, fields);
    }
    // Trailing blanks are allowed; any other text left after the model ends is an error.
    reader.SkipBlanks();
    if (!reader.AtEnd())
        ThrowOracle(1830, "date format picture ends before converting entire input string: " + reader.Quoted());
    return DateOfFields(fields, reader.Quoted());
}

}  // namespace engine
