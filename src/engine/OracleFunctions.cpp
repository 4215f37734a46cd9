// SQLite implementations of Oracle's functions and operators. Each keeps
// Oracle's rules: '' is NULL (in and out), numbers are exact decimals, text is
// counted in characters, numbers become text as Oracle writes them.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DateRange.h"
#include "Decimal.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "SchemaNaming.h"
#include "TextUtil.h"
#include "SessionContext.h"
#include "Utf8.h"
#include "Value.h"

namespace engine {

namespace {

using Args = sqlite3_value**;

// The pointer is the user data that RegisterOracleFunctions hands to SQLite with each function, so
// the cast holds only while every registration passes a SessionContext.
SessionContext& Context(sqlite3_context* c) { return *static_cast<SessionContext*>(sqlite3_user_data(c)); }

// ---- argument reading and results ----

std::optional<Decimal> NumberArg(sqlite3_value* v) {
    // The value's own SQLite type picks the conversion. Integers skip the double, which would lose
    // digits past 2^53. NULL and '' both come back as nullopt, so callers have a single test for
    // Oracle's NULL, and text that is no number raises ORA-01722 instead of counting as 0, as
    // SQLite's own conversion would have it.
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: return Decimal::FromInteger(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return Decimal::FromDouble(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const std::string text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                   static_cast<std::size_t>(sqlite3_value_bytes(v)));
            if (text.empty()) return std::nullopt;
            auto d = Decimal::FromText(text);
            if (!d) ThrowOracle(1722, "invalid number: '" + text + "'");
            return d;
        }
        default: ThrowOracle(932, "inconsistent datatypes: expected NUMBER got BLOB");
    }
}

// A date travels as a count of days since 1899-12-30, with the time as the fraction, so a number
// is taken as a date already: 1.5 is noon on 1899-12-31. Text is parsed with the default format,
// and empty text is NULL.
std::optional<double> DateArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return CheckedDate(sqlite3_value_double(v));
        case SQLITE_TEXT:
            if (sqlite3_value_bytes(v) == 0) return std::nullopt;
            return ParseDate(reinterpret_cast<const char*>(sqlite3_value_text(v)), kDefaultDateFormat);
        default: ThrowOracle(932, "inconsistent datatypes: expected DATE got BLOB");
    }
}

// An integer returns directly; other values go through NumberArg and lose their fraction toward
// zero, so 2.9 gives 2 and -2.9 gives -2. A number too large for 64 bits raises ORA-01426 instead
// of wrapping.
std::optional<std::int64_t> IntegerArg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_value_int64(v);
    const auto d = NumberArg(v);
    if (!d) return std::nullopt;
    const auto i = Truncate(*d, 0).ToInteger();
    if (!i) ThrowOracle(1426, "numeric overflow");
    return i;
}

// A returned string is not empty, because '' becomes nullopt here. Pad and ReplaceFn rely on that
// for their loops to end. Doubles are written through Decimal so that the text follows its rules
// and not SQLite's number formatting.
std::optional<std::string> TextArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return Decimal::FromDouble(sqlite3_value_double(v)).ToText();
        case SQLITE_TEXT: {
            const int bytes = sqlite3_value_bytes(v);
            if (bytes == 0) return std::nullopt;
            return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), static_cast<std::size_t>(bytes));
        }
        default: ThrowOracle(932, "inconsistent datatypes: expected CHAR got BLOB");
    }
}

// Results cross SQLite as an integer or a double. A decimal that a double
// cannot hold (1/3, a product of more than 17 digits) keeps only the 16-17
// significant digits of the double from here on, where Oracle keeps up to 40:
// 1/3 || '' gives .3333333333333333 here. Decimals of up to 15 digits, such as
// every NUMBER(p,s) amount of the ERP and the exact results of + - * on them,
// come back exactly (trunc(0.29 * 100) is 29).
// Every result is fitted to NUMBER first: past its range is ORA-01426.
void ResultNumber(sqlite3_context* c, const Decimal& d) {
    // Whole results go back as integers even when the operands had fractions: 2.5 * 2 returns the
    // integer 5, which then qualifies for the integer path of AddFn and its siblings.
    const Decimal fitted = FitToNumber(d);
    if (const auto i = fitted.ToInteger())
        sqlite3_result_int64(c, *i);
    else
        sqlite3_result_double(c, fitted.ToDouble());
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns. Callers pass local strings
// that are gone by the time the value is read, so a static binding would leave a dangling pointer.
void ResultText(sqlite3_context* c, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(c);
    else
        sqlite3_result_text64(c, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs an implementation, turning its exception into the SQLite error that
// the statement then raises.
template <void (*F)(sqlite3_context*, int, Args)>
void Guarded(sqlite3_context* c, int n, Args v) {
    // SQLite calls this through C frames, which an exception must not unwind. The -1 tells SQLite
    // to read the message up to its terminating zero.
    try {
        F(c, n, v);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

// ---- arithmetic ----

template <Decimal (*Op)(const Decimal&, const Decimal&)>
void DecimalOp(sqlite3_context* c, Args v) {
    // Both operands are converted before the NULL test, so NULL plus a text that is no number
    // raises ORA-01722 and does not give NULL.
    const auto a = NumberArg(v[0]);
    const auto b = NumberArg(v[1]);
    if (!a || !b) return sqlite3_result_null(c);
    ResultNumber(c, Op(*a, *b));
}

// Two integers are added directly and the result stands only if it fits 64 bits. On overflow, as
// in 9223372036854775807 + 1, the operands are read again as decimals, so the sum does not wrap
// around.
void AddFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        long long r;
        if (!__builtin_add_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &r))
            return sqlite3_result_int64(c, r);
    }
    DecimalOp<Add>(c, v);
}

// Same plan as AddFn: the checked integer subtraction is a shortcut, and an overflow falls through
// to the decimal one.
void SubtractFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        long long r;
        if (!__builtin_sub_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &r))
            return sqlite3_result_int64(c, r);
    }
    DecimalOp<Subtract>(c, v);
}

// Products leave the 64-bit range soonest: 4000000000 * 4000000000 is 1.6e19, above the limit of
// about 9.22e18, so it is computed in Decimal.
void MultiplyFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        long long r;
        if (!__builtin_mul_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &r))
            return sqlite3_result_int64(c, r);
    }
    DecimalOp<Multiply>(c, v);
}

void DivideFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    const auto b = NumberArg(v[1]);
    if (!a || !b) return sqlite3_result_null(c);
    // This test comes after the one for NULL, so NULL / 0 is NULL while 1 / 0 raises ORA-01476.
    if (b->IsZero()) ThrowOracle(1476, "divisor is equal to zero");
    ResultNumber(c, Divide(*a, *b));
}

void NegateFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, Negate(*a));
}

void AbsFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, a->IsNegative() ? Negate(*a) : *a);
}

void ModFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    const auto b = NumberArg(v[1]);
    if (!a || !b) return sqlite3_result_null(c);
    // Oracle defines MOD(a, 0) as a, so a zero divisor is no error here, and returning early keeps
    // it away from the division below.
    if (b->IsZero()) return ResultNumber(c, *a);
    // The quotient is cut toward zero, which gives the remainder the sign of the dividend: for
    // MOD(-7, 3) the quotient is -2 and the result is -7 - (3 * -2) = -1.
    ResultNumber(c, Subtract(*a, Multiply(*b, Truncate(Divide(*a, *b), 0))));
}

void FloorFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, Floor(*a));
}

void CeilFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, Ceil(*a));
}

// Reads the optional second argument of ROUND and TRUNC. A missing one means 0 places, but one
// that is present and NULL makes the whole result NULL, and isNull is what tells these two apart.
int PlacesArg(int n, Args v, bool& isNull) {
    isNull = false;
    if (n < 2) return 0;
    const auto places = IntegerArg(v[1]);
    if (!places) {
        isNull = true;
        return 0;
    }
    // The clamp comes before the cast because a 64-bit value could change when narrowed to int. A
    // request for 1000 places is served as 60.
    return static_cast<int>(std::max<std::int64_t>(-60, std::min<std::int64_t>(60, *places)));
}

// TRUNC(date, fmt) and ROUND(date, fmt): the start of the day, month, year,
// hour or minute that holds the date, or for ROUND the nearest one (a month
// rounds up from the 16th, a year from the 1st of July).
double DateToUnit(double days, const std::string& format, bool round) {
    const double whole = std::floor(days * 86400.0 + 0.5) / 86400.0;  // DATE keeps whole seconds
    const data::CivilDateTime t = data::DecodeDateTime(whole);
    // Adding half a day before the floor moves noon and later to the next day: 45000.5 rounds to
    // 45001, and 45000.49 to 45000.
    if (format == "DD" || format == "DDD" || format == "J") return CheckedDate(std::floor(round ? whole + 0.5 : whole));
    if (format == "MM" || format == "MON" || format == "MONTH" || format == "RM") {
        if (!round || t.day < 16) return data::EncodeDateTime(t.year, t.month, 1);
        // December has no month 13 to encode, so it rolls over to January of the next year: 20
        // December 2023 rounds to 1 January 2024.
        return t.month == 12 ? data::EncodeDateTime(t.year + 1, 1, 1) : data::EncodeDateTime(t.year, t.month + 1, 1);
    }
    if (format == "SYYYY" || format == "YYYY" || format == "YEAR" || format == "SYEAR" || format == "YYY" ||
        format == "YY" || format == "Y" || format == "RRRR")
        return data::EncodeDateTime(round && t.month >= 7 ? t.year + 1 : t.year, 1, 1);
    // Rounding up adds an hour to the day count instead of raising the hour field, so 23:45
    // becomes 23:00 plus 1/24, which is midnight of the next day, with no carry to handle.
    if (format == "HH" || format == "HH24" || format == "HH12")
        return data::EncodeDateTime(t.year, t.month, t.day, t.hour) + (round && t.minute >= 30 ? 1.0 / 24 : 0.0);
    if (format == "MI")
        return data::EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute) +
               (round && t.second >= 30 ? 1.0 / 1440 : 0.0);
    ThrowOracle(1821, "date format not recognized: '" + format + "'");
}

// The date form of ROUND and TRUNC: a second argument that is text but no number.
bool DateFormArgs(int n, Args v) {
    // Text that reads as a number, such as '2', counts as a number of places and not as a format.
    // A call with one argument takes the number form even when the value is a date.
    return n == 2 && sqlite3_value_type(v[1]) == SQLITE_TEXT &&
           !Decimal::FromText(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
}

void DateUnitResult(sqlite3_context* c, Args v, bool round) {
    const auto days = DateArg(v[0]);
    if (!days) return sqlite3_result_null(c);
    // The format can be read without a null check because DateFormArgs has already found it to be
    // text. Upper-casing lets 'mm' match the names in DateToUnit.
    const std::string format = data::UpperAscii(reinterpret_cast<const char*>(sqlite3_value_text(v[1])));
    sqlite3_result_double(c, DateToUnit(*days, format, round));
}

// ROUND(number[, places]) and ROUND(date[, 'format']).
void RoundFn(sqlite3_context* c, int n, Args v) {
    // The date form must be tested first, since PlacesArg would raise ORA-01722 on a format such
    // as 'MM'.
    if (DateFormArgs(n, v)) return DateUnitResult(c, v, true);
    const auto a = NumberArg(v[0]);
    bool isNull;
    const int places = PlacesArg(n, v, isNull);
    if (!a || isNull) return sqlite3_result_null(c);
    ResultNumber(c, Round(*a, places));
}

// TRUNC(number[, places]) and TRUNC(date[, 'format']).
void TruncFn(sqlite3_context* c, int n, Args v) {
    if (DateFormArgs(n, v)) return DateUnitResult(c, v, false);
    const auto a = NumberArg(v[0]);
    bool isNull;
    const int places = PlacesArg(n, v, isNull);
    if (!a || isNull) return sqlite3_result_null(c);
    // Differs from RoundFn only in dropping the digits: 2.789 to 2 places gives 2.78 here and 2.79
    // there. Negative places cut before the point, so 1289 with -2 gives 1200.
    ResultNumber(c, Truncate(*a, places));
}

// ---- text ----

void ConcatFn(sqlite3_context* c, int n, Args v) {
    // NULL operands are skipped and do not make the result NULL, as || does in Oracle: 'a' || NULL
    // is 'a'. If all are NULL, the string stays empty and ResultText returns NULL.
    std::string out;
    for (int i = 0; i < n; ++i)
        if (const auto text = TextArg(v[i])) out += *text;
    ResultText(c, out);
}

// Positions count characters from 1, and a negative one counts back from the end. SUBSTR('abcdef',
// -3, 2) has a count of 6, so start becomes 6 - 3 + 1 = 4 and the result is 'de'.
void SubstrFn(sqlite3_context* c, int n, Args v) {
    const auto text = TextArg(v[0]);
    const auto position = IntegerArg(v[1]);
    std::optional<std::int64_t> length;
    // A missing length means the rest of the text, but a length given as NULL makes the result
    // NULL.
    if (n == 3) {
        length = IntegerArg(v[2]);
        if (!length) return sqlite3_result_null(c);
    }
    if (!text || !position) return sqlite3_result_null(c);
    const auto count = static_cast<std::int64_t>(CharCount(*text));
    std::int64_t start = *position;
    if (start == 0) start = 1;
    if (start < 0) {
        start = count + start + 1;
        // A negative position that reaches past the beginning is not moved up to the first
        // character: SUBSTR('abc', -5) gives NULL.
        if (start < 1) return sqlite3_result_null(c);
    }
    if (start > count || (length && *length < 1)) return sqlite3_result_null(c);
    // Limiting the length to the characters left also keeps start - 1 + take from overflowing when
    // the caller passes a huge length.
    const std::int64_t take = length ? std::min(*length, count - start + 1) : count - start + 1;
    // Character positions are turned into byte offsets before cutting, so a multi-byte UTF-8
    // character is not split.
    const std::size_t from = ByteOffsetOfChar(*text, static_cast<std::size_t>(start - 1));
    const std::size_t to = ByteOffsetOfChar(*text, static_cast<std::size_t>(start - 1 + take));
    ResultText(c, text->substr(from, to - from));
}

// Shared body of LPAD and RPAD. Width is the final length in characters, not the number to add. A
// NULL or empty pad, or a width below 1, gives NULL.
void Pad(sqlite3_context* c, int n, Args v, bool left) {
    const auto text = TextArg(v[0]);
    const auto width = IntegerArg(v[1]);
    std::optional<std::string> pad = std::string(" ");
    if (n == 3) pad = TextArg(v[2]);
    if (!text || !width || !pad || *width < 1) return sqlite3_result_null(c);
    // The cap bounds how much memory a single call can ask for: a larger width is served as 32767
    // characters, without an error.
    const auto target = static_cast<std::size_t>(std::min<std::int64_t>(*width, 32767));
    const std::size_t count = CharCount(*text);
    // Text that is already wide enough is cut at the right for both functions, so LPAD('abcdef',
    // 3) is 'abc'.
    if (count >= target) return ResultText(c, text->substr(0, ByteOffsetOfChar(*text, target)));
    std::string fill;
    const std::size_t padChars = CharCount(*pad);
    std::size_t need = target - count;
    // Each round adds a whole pad or, at the end, its first characters. LPAD('7', 6, 'ab') needs 5
    // and adds 'ab', 'ab' and 'a', giving 'ababa7'. An empty pad would never reduce need, which is
    // why NULL was returned above.
    while (need > 0) {
        const std::size_t take = std::min(need, padChars);
        fill += pad->substr(0, ByteOffsetOfChar(*pad, take));
        need -= take;
    }
    ResultText(c, left ? fill + *text : *text + fill);
}
void LpadFn(sqlite3_context* c, int n, Args v) { Pad(c, n, v, true); }
void RpadFn(sqlite3_context* c, int n, Args v) { Pad(c, n, v, false); }

void ReplaceFn(sqlite3_context* c, int n, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    const auto search = TextArg(v[1]);
    // With nothing to search for the text comes back unchanged. Searching for an empty string
    // would match at every position without moving on.
    if (!search) return ResultText(c, *text);
    // A missing or NULL replacement deletes the matches: REPLACE('aXbX', 'X') gives 'ab'.
    const auto replacement = n == 3 ? TextArg(v[2]) : std::nullopt;
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text->find(*search, at);
        if (found == std::string::npos) break;
        out.append(*text, at, found - at);
        if (replacement) out += *replacement;
        // The search resumes in the source text after the match, so inserted text is not searched
        // again: replacing 'a' by 'aa' in 'aba' gives 'aabaa' and ends.
        at = found + search->size();
    }
    out.append(*text, at, std::string::npos);
    ResultText(c, out);
}

// Characters of `set` (UTF-8 aware) as separate strings.
std::vector<std::string> CharsOf(const std::string& set) {
    std::vector<std::string> chars;
    const std::size_t count = CharCount(set);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = ByteOffsetOfChar(set, i);
        chars.push_back(set.substr(from, ByteOffsetOfChar(set, i + 1) - from));
    }
    return chars;
}

// Strips from either end as long as some member of the set matches there. The bounds from and to
// are byte offsets that move by whole set members. If everything is stripped the result is empty,
// which callers pass to ResultText as NULL.
std::string TrimChars(const std::string& text, const std::vector<std::string>& set, bool leading, bool trailing) {
    std::size_t from = 0, to = text.size();
    const auto match = [&](std::size_t at, bool atEnd) -> std::size_t {
        for (const auto& ch : set) {
            if (!atEnd && text.compare(at, ch.size(), ch) == 0) return ch.size();
            // At the end the candidate lies before the position, so the check against from keeps
            // the comparison inside what the leading pass has left.
            if (atEnd && at >= from + ch.size() && text.compare(at - ch.size(), ch.size(), ch) == 0) return ch.size();
        }
        return 0;
    };
    if (leading) {
        while (from < to) {
            const std::size_t m = match(from, false);
            if (m == 0 || from + m > to) break;
            from += m;
        }
    }
    if (trailing) {
        while (to > from) {
            const std::size_t m = match(to, true);
            if (m == 0) break;
            to -= m;
        }
    }
    return text.substr(from, to - from);
}

// ORA_TRIM(text[, char, 'LEADING'|'TRAILING'|'BOTH']) for TRIM([mode] [char] FROM text).
void TrimFn(sqlite3_context* c, int n, Args v) {
    const auto text = TextArg(v[0]);
    std::optional<std::string> set = std::string(" ");
    std::string mode = "BOTH";
    if (n == 3) {
        set = TextArg(v[1]);
        // A NULL mode counts as BOTH. The tests below compare with the opposite side's name, so
        // any other mode also trims both ends.
        mode = TextArg(v[2]).value_or("BOTH");
    }
    if (!text || !set) return sqlite3_result_null(c);
    if (CharCount(*set) != 1) ThrowOracle(30001, "trim set should have only one character");
    ResultText(c, TrimChars(*text, {*set}, mode != "TRAILING", mode != "LEADING"));
}

// Unlike TRIM, these accept a set of several characters and strip them in any order:
// LTRIM('xyxabc', 'xy') is 'abc'. The set is not a prefix to be matched as a whole.
void SideTrim(sqlite3_context* c, int n, Args v, bool leading) {
    const auto text = TextArg(v[0]);
    std::optional<std::string> set = std::string(" ");
    if (n == 2) set = TextArg(v[1]);
    if (!text || !set) return sqlite3_result_null(c);
    ResultText(c, TrimChars(*text, CharsOf(*set), leading, !leading));
}
void LtrimFn(sqlite3_context* c, int n, Args v) { SideTrim(c, n, v, true); }
void RtrimFn(sqlite3_context* c, int n, Args v) { SideTrim(c, n, v, false); }

void UpperFn(sqlite3_context* c, int, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    ResultText(c, UpperText(*text));
}

void LowerFn(sqlite3_context* c, int, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    ResultText(c, LowerText(*text));
}

void LengthFn(sqlite3_context* c, int, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    // The result is at least 1 for any valid text, because empty text has already become NULL:
    // LENGTH('') is NULL, not 0.
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(CharCount(*text)));
}

// CHR(n): the character whose encoding in the database character set
// (AL32UTF8) is the bytes of n.
void ChrFn(sqlite3_context* c, int, Args v) {
    const auto code = IntegerArg(v[0]);
    if (!code) return sqlite3_result_null(c);
    if (*code < 0 || *code > 0xFFFFFFFFLL) ThrowOracle(1426, "numeric overflow");
    std::string bytes;
    auto value = static_cast<std::uint64_t>(*code);
    // Bytes are taken from the low end and put in front, so the highest comes first: 50089 is
    // 0xC3A9 and gives the bytes C3 A9, the letter é. The do-while lets CHR(0) still produce its
    // one zero byte.
    do {
        bytes.insert(bytes.begin(), static_cast<char>(value & 0xFF));
        value >>= 8;
    } while (value != 0);
    sqlite3_result_text64(c, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// ---- conversions ----

void ToCharFn(sqlite3_context* c, int n, Args v) {
    // With no format the value is written as plain text, so a date, which is a number here, comes
    // out as its day count.
    if (n == 1) {
        const auto text = TextArg(v[0]);
        if (!text) return sqlite3_result_null(c);
        return ResultText(c, *text);
    }
    const auto model = TextArg(v[1]);
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || !model) return sqlite3_result_null(c);
    // A date and a number look the same in SQLite, so the format decides how the value is read: a
    // number format sends it to FormatNumber, and any other is taken as a date format.
    if (IsNumberFormat(*model)) {
        const auto number = NumberArg(v[0]);
        if (!number) return sqlite3_result_null(c);
        return ResultText(c, FormatNumber(*number, *model));
    }
    if (sqlite3_value_type(v[0]) == SQLITE_TEXT) {
        const auto number = NumberArg(v[0]);  // a date in text form is not a DATE
        if (!number) return sqlite3_result_null(c);
        ThrowOracle(1722, "invalid number: TO_CHAR com formato de data recebeu texto");
    }
    ResultText(c, FormatDate(sqlite3_value_double(v[0]), *model));
}

void ToNumberFn(sqlite3_context* c, int, Args v) {
    const auto number = NumberArg(v[0]);
    if (!number) return sqlite3_result_null(c);
    ResultNumber(c, *number);
}

void ToDateFn(sqlite3_context* c, int n, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER || sqlite3_value_type(v[0]) == SQLITE_FLOAT) {
        // A DATE given to TO_DATE goes through the session format and back: the
        // same date to the second.
        const double days = CheckedDate(sqlite3_value_double(v[0]));
        // Rounding to the nearest second, 1/86400 of a day, removes small errors that date
        // arithmetic leaves in the fraction.
        return sqlite3_result_double(c, std::floor(days * 86400.0 + 0.5) / 86400.0);
    }
    const auto text = TextArg(v[0]);
    // One argument means the default format, while a format given as NULL makes the result NULL.
    const auto model = n == 2 ? TextArg(v[1]) : std::optional<std::string>(std::string(kDefaultDateFormat));
    if (!text || !model) return sqlite3_result_null(c);
    sqlite3_result_double(c, ParseDate(*text, *model));
}

// The distance between the first days of two months is the month's length, so leap years need no
// rule here. December looks to January of the next year.
int DaysInMonth(int year, int month) {
    const double first = data::EncodeDateTime(year, month, 1);
    const double next = month == 12 ? data::EncodeDateTime(year + 1, 1, 1) : data::EncodeDateTime(year, month + 1, 1);
    return static_cast<int>(next - first);
}

// The work is done on a single month count. From 31 January 2023 plus 1: 2023 * 12 + 0 + 1 =
// 24277, which is year 2023 and month 2; February has 28 days, so the result is the 28th. Going on
// from there by one month gives 31 March, as the 28th was a last day.
void AddMonthsFn(sqlite3_context* c, int, Args v) {
    const auto days = DateArg(v[0]);
    const auto months = IntegerArg(v[1]);
    if (!days || !months) return sqlite3_result_null(c);
    const data::CivilDateTime t = data::DecodeDateTime(*days);
    // The time is set aside and added back at the end, because only the calendar day takes part in
    // the month arithmetic.
    const double timeOfDay = *days - std::floor(*days);
    // Months past the whole DATE range cannot land inside it (and would overflow).
    constexpr std::int64_t kMonthsAcrossRange = 12 * 15000;
    if (*months > kMonthsAcrossRange || *months < -kMonthsAcrossRange) CheckedYear(t.year + *months / 12);
    const std::int64_t total = static_cast<std::int64_t>(t.year) * 12 + (t.month - 1) + *months;
    // Plain division would round a negative total toward zero and give a month outside 1 to 12.
    // For a total of -1 this gives year -1, and the next line gives month -1 + 12 + 1 = 12.
    const std::int64_t yearOfTotal = (total >= 0 ? total : total - 11) / 12;  // rounded down
    const int year = CheckedYear(yearOfTotal);
    const int month = static_cast<int>(total - yearOfTotal * 12) + 1;
    const int last = DaysInMonth(year, month);
    // The last day of a month goes to the last day of the target month.
    const int day = t.day == DaysInMonth(t.year, t.month) || t.day > last ? last : t.day;
    sqlite3_result_double(c, data::EncodeDateTime(year, month, day) + timeOfDay);
}

void LastDayFn(sqlite3_context* c, int, Args v) {
    const auto days = DateArg(v[0]);
    if (!days) return sqlite3_result_null(c);
    const data::CivilDateTime t = data::DecodeDateTime(*days);
    const double timeOfDay = *days - std::floor(*days);
    // Only the day changes and the time of day stays: 10 February 2024 at 18:00 becomes 29
    // February 2024 at 18:00.
    sqlite3_result_double(c, data::EncodeDateTime(t.year, t.month, DaysInMonth(t.year, t.month)) + timeOfDay);
}

// Reads the time held in the context and not the system clock, so calls agree with each other for
// as long as that field is unchanged.
void SysdateFn(sqlite3_context* c, int, Args) { sqlite3_result_double(c, Context(c).statementClock); }

std::string SequenceNameArg(sqlite3_value* v) {
    return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

// Every call asks for a new value, so this must stay registered as not deterministic; otherwise
// SQLite could evaluate it once for several rows.
void NextvalFn(sqlite3_context* c, int, Args v) {
    sqlite3_result_int64(c, NextSequenceValue(Context(c), SequenceNameArg(v[0])));
}

void CurrvalFn(sqlite3_context* c, int, Args v) {
    const std::string name = SequenceNameArg(v[0]);
    auto& context = Context(c);
    const auto it = context.currentValues.find(name);
    // The lookup in the schema happens only on a miss and just chooses the error: ORA-02289 for a
    // sequence that does not exist, ORA-08002 for one with no current value in this session.
    if (it == context.currentValues.end()) {
        if (!SequenceExists(context.db, name)) ThrowOracle(2289, "sequence does not exist: " + name);
        ThrowOracle(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
    }
    sqlite3_result_int64(c, it->second);
}

// ---- values stored by INSERT and UPDATE ----

std::string ColumnNameArg(sqlite3_value* v) { return TextArg(v).value_or(""); }

// ORA_STORE_NUMBER(value, precision, scale, column): the value rounded to the
// column's scale; more digits before the point than NUMBER(p,s) allows is
// ORA-01438. Without a precision any NUMBER fits.
void StoreNumberFn(sqlite3_context* c, int, Args v) {
    const auto number = NumberArg(v[0]);
    if (!number) return sqlite3_result_null(c);
    if (sqlite3_value_type(v[1]) == SQLITE_NULL) return ResultNumber(c, *number);
    const auto precision = sqlite3_value_int64(v[1]);
    const auto scale = sqlite3_value_int64(v[2]);
    // Rounding comes before the size check because it can add a digit: for NUMBER(5,2), 999.995
    // becomes 1000.00 and is refused, while 999.99 is stored.
    const Decimal rounded = Round(*number, static_cast<int>(scale));
    // The limit is precision - scale digits before the point. For NUMBER(5,2) that is 3, so a
    // leading exponent of 2 (hundreds) passes and 3 (thousands) fails. Zero has no leading digit
    // and is let through first.
    if (!rounded.IsZero() && rounded.LeadingExponent() >= precision - scale)
        ThrowOracle(1438, "value larger than specified precision allowed for this column: " + ColumnNameArg(v[3]));
    ResultNumber(c, rounded);
}

// ORA_STORE_TEXT(value, length, inCharacters, column): ORA-12899 when the
// text is longer than the column, in bytes or in characters.
void StoreTextFn(sqlite3_context* c, int, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    const auto maximum = sqlite3_value_int64(v[1]);
    // The unit changes the outcome for text beyond ASCII: 'é' counts as 1 character but 2 bytes,
    // so it fits a column of one character and not one of one byte.
    const auto actual = static_cast<std::int64_t>(sqlite3_value_int(v[2]) ? CharCount(*text) : text->size());
    if (actual > maximum)
        ThrowOracle(12899, "value too large for column " + ColumnNameArg(v[3]) + " (actual: " + std::to_string(actual) +
                               ", maximum: " + std::to_string(maximum) + ")");
    ResultText(c, *text);
}

// ORA_STORE_DATE(value): text read in the session's date format; a DATE as it is.
void StoreDateFn(sqlite3_context* c, int, Args v) {
    const auto days = DateArg(v[0]);
    if (!days) return sqlite3_result_null(c);
    sqlite3_result_double(c, *days);
}

// ---- scalar sub-queries ----

// ORA_SINGLE_ROW(count): true for the row count of a scalar sub-query that
// gives at most one row; Oracle refuses a second one.
void SingleRowFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_int64(v[0]) > 1) ThrowOracle(1427, "single-row subquery returns more than one row");
    sqlite3_result_int(c, 1);
}

// ---- aggregates: exact decimal SUM and AVG, usable as window functions ----

struct DecimalSum {
    Decimal sum;
    // Counts only the values that were not NULL. It is the divisor of AVG, and 0 means that the
    // result is NULL.
    std::int64_t count = 0;
};

// SQLite's aggregate memory is only 8-byte aligned, so the state is copied in
// and out rather than used in place.
bool LoadSum(sqlite3_context* c, int bytes, DecimalSum& state) {
    // SQLite allocates this memory, filled with zeros, on the first call with a size. The first
    // load therefore reads zero bytes as a sum of 0, so DecimalSum must stay copyable by memcpy,
    // and all-zero bytes must remain a valid zero Decimal.
    void* memory = sqlite3_aggregate_context(c, bytes);
    if (!memory) return false;
    std::memcpy(static_cast<void*>(&state), memory, sizeof state);
    return true;
}

void StoreSum(sqlite3_context* c, const DecimalSum& state) {
    void* memory = sqlite3_aggregate_context(c, sizeof(DecimalSum));
    if (memory) std::memcpy(memory, static_cast<const void*>(&state), sizeof state);
}

// Adds a row to the sum, or takes it out again when a window frame moves past it. NULL rows return
// before anything is touched, in both directions, so the count stays in step. It catches its own
// exceptions because SumStep and SumInverse are registered without Guarded.
void SumAdd(sqlite3_context* c, sqlite3_value* v, bool inverse) {
    try {
        const auto d = NumberArg(v);
        if (!d) return;
        DecimalSum state;
        if (!LoadSum(c, sizeof(DecimalSum), state)) return sqlite3_result_error_nomem(c);
        state.sum = inverse ? Subtract(state.sum, *d) : Add(state.sum, *d);
        state.count += inverse ? -1 : 1;
        // The state is a local copy, so without this write the row would be lost.
        StoreSum(c, state);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

void SumStep(sqlite3_context* c, int, Args v) { SumAdd(c, v[0], false); }
void SumInverse(sqlite3_context* c, int, Args v) { SumAdd(c, v[0], true); }

void SumResult(sqlite3_context* c) {
    DecimalSum state;
    // Size 0 asks for existing memory without allocating, so a group with no value yields a null
    // pointer and the result NULL. A count of 0 covers a window frame whose values have all been
    // removed again.
    if (!LoadSum(c, 0, state) || state.count == 0) return sqlite3_result_null(c);
    ResultNumber(c, state.sum);
}

void AvgResult(sqlite3_context* c) {
    DecimalSum state;
    if (!LoadSum(c, 0, state) || state.count == 0) return sqlite3_result_null(c);
    // Divides by the number of values that were not NULL, not by the number of rows: AVG over 1,
    // NULL and 2 is 3 / 2 = 1.5.
    ResultNumber(c, Divide(state.sum, Decimal::FromInteger(state.count)));
}

// Results of aggregates raise as the scalar functions do (a sum past
// NUMBER's range is ORA-01426), never by an exception through SQLite.
template <void (*F)(sqlite3_context*)>
void GuardedResult(sqlite3_context* c) {
    try {
        F(c);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

struct ScalarFunction {
    const char* name;
    int args;  // -1: any number
    void (*fn)(sqlite3_context*, int, Args);
    // Tells SQLite that equal arguments give equal results, which lets it reuse a result or
    // evaluate a constant call once. Functions that read the clock or a sequence must leave it
    // false.
    bool deterministic;
};

}  // namespace

// Registers the functions on the context's own connection. SQLite keeps the address of the context
// and no destructor is given, so the context must outlive every use of these functions on that
// connection.
void RegisterOracleFunctions(SessionContext& context) {
    // SQLite finds a function by name and number of arguments, so each accepted count has its own
    // row, and a call with another count fails when the statement is prepared.
    static const ScalarFunction kFunctions[] = {
        {"ORA_ADD", 2, Guarded<AddFn>, true},
        {"ORA_SUB", 2, Guarded<SubtractFn>, true},
        {"ORA_MUL", 2, Guarded<MultiplyFn>, true},
        {"ORA_DIV", 2, Guarded<DivideFn>, true},
        {"ORA_NEG", 1, Guarded<NegateFn>, true},
        {"ORA_ABS", 1, Guarded<AbsFn>, true},
        {"ORA_MOD", 2, Guarded<ModFn>, true},
        {"ORA_FLOOR", 1, Guarded<FloorFn>, true},
        {"ORA_CEIL", 1, Guarded<CeilFn>, true},
        {"ORA_ROUND", 1, Guarded<RoundFn>, true},
        {"ORA_ROUND", 2, Guarded<RoundFn>, true},
        {"ORA_TRUNC", 1, Guarded<TruncFn>, true},
        {"ORA_TRUNC", 2, Guarded<TruncFn>, true},
        {"ORA_CONCAT", -1, Guarded<ConcatFn>, true},
        {"ORA_SUBSTR", 2, Guarded<SubstrFn>, true},
        {"ORA_SUBSTR", 3, Guarded<SubstrFn>, true},
        {"ORA_LPAD", 2, Guarded<LpadFn>, true},
        {"ORA_LPAD", 3, Guarded<LpadFn>, true},
        {"ORA_RPAD", 2, Guarded<RpadFn>, true},
        {"ORA_RPAD", 3, Guarded<RpadFn>, true},
        {"ORA_REPLACE", 2, Guarded<ReplaceFn>, true},
        {"ORA_REPLACE", 3, Guarded<ReplaceFn>, true},
        {"ORA_TRIM", 1, Guarded<TrimFn>, true},
        {"ORA_TRIM", 3, Guarded<TrimFn>, true},
        {"ORA_LTRIM", 1, Guarded<LtrimFn>, true},
        {"ORA_LTRIM", 2, Guarded<LtrimFn>, true},
        {"ORA_RTRIM", 1, Guarded<RtrimFn>, true},
        {"ORA_RTRIM", 2, Guarded<RtrimFn>, true},
        {"ORA_UPPER", 1, Guarded<UpperFn>, true},
        {"ORA_LOWER", 1, Guarded<LowerFn>, true},
        {"ORA_LENGTH", 1, Guarded<LengthFn>, true},
        {"ORA_CHR", 1, Guarded<ChrFn>, true},
        {"ORA_TO_CHAR", 1, Guarded<ToCharFn>, true},
        {"ORA_TO_CHAR", 2, Guarded<ToCharFn>, true},
        {"ORA_TO_NUMBER", 1, Guarded<ToNumberFn>, true},
        {"ORA_TO_DATE", 1, Guarded<ToDateFn>, false},
        {"ORA_TO_DATE", 2, Guarded<ToDateFn>, false},
        {"ORA_ADD_MONTHS", 2, Guarded<AddMonthsFn>, true},
        {"ORA_LAST_DAY", 1, Guarded<LastDayFn>, true},
        {"ORA_SYSDATE", 0, Guarded<SysdateFn>, false},
        {"ORA_NEXTVAL", 1, Guarded<NextvalFn>, false},
        {"ORA_CURRVAL", 1, Guarded<CurrvalFn>, false},
        {"ORA_SINGLE_ROW", 1, Guarded<SingleRowFn>, true},
        {"ORA_STORE_NUMBER", 4, Guarded<StoreNumberFn>, true},
        {"ORA_STORE_TEXT", 4, Guarded<StoreTextFn>, true},
        {"ORA_STORE_DATE", 1, Guarded<StoreDateFn>, false},
    };
    for (const auto& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(context.db, f.name, f.args, flags, &context, f.fn, nullptr, nullptr, nullptr);
    }
    // The same result function serves as the running value and as the final one. That works
    // because it only reads the state, so SQLite may ask for a value at each row and go on
    // stepping.
    sqlite3_create_window_function(context.db, "ORA_SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &context, SumStep,
                                   GuardedResult<SumResult>, GuardedResult<SumResult>, SumInverse, nullptr);
    sqlite3_create_window_function(context.db, "ORA_AVG", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &context, SumStep,
                                   GuardedResult<AvgResult>, GuardedResult<AvgResult>, SumInverse, nullptr);
}

}  // namespace engine
