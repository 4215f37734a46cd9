// Text functions: characters counted as Oracle counts them, '' as NULL.
#include <algorithm>
#include <vector>

#include "FunctionArguments.h"
#include "FunctionImplementations.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "Utf8.h"

namespace engine {

void ConcatFn(sqlite3_context* c, int n, Args v) {
    std::string out;
    // A NULL argument adds nothing instead of making the result NULL: 'a', NULL, 'b' gives 'ab'.
    for (int i = 0; i < n; ++i)
        if (const auto text = TextArg(v[i])) {
            // Checked before appending, so the string never grows past the limit first.
            CheckTextLength(out.size() + text->size());
            out += *text;
        }
    ResultText(c, out);
}

// Positions and lengths count characters and are turned into byte offsets only at the end.
// SUBSTR('ABCDE', -3, 2): count is 5, start becomes 5 - 3 + 1 = 3, take is min(2, 3) = 2, and
// bytes 2 to 4 give 'CD'.
void SubstrFn(sqlite3_context* c, int n, Args v) {
    const auto text = TextArg(v[0]);
    const auto position = IntegerArg(v[1]);
    std::optional<std::int64_t> length;
    if (n == 3) {
        length = IntegerArg(v[2]);
        // A length passed as NULL makes the result NULL, while a length left out means up to the
        // end of the text.
        if (!length) return sqlite3_result_null(c);
    }
    if (!text || !position) return sqlite3_result_null(c);
    const auto count = static_cast<std::int64_t>(CharCount(*text));
    std::int64_t start = *position;
    if (start == 0) start = 1;
    if (start < 0) {
        start = count + start + 1;
        // A negative position that reaches before the first character gives NULL and is not moved
        // to 1: SUBSTR('ABC', -4) computes 3 - 4 + 1 = 0.
        if (start < 1) return sqlite3_result_null(c);
    }
    // Past this check at least one character remains, so count - start + 1 below is 1 or more.
    if (start > count || (length && *length < 1)) return sqlite3_result_null(c);
    const std::int64_t take = length ? std::min(*length, count - start + 1) : count - start + 1;
    const std::size_t from = ByteOffsetOfChar(*text, static_cast<std::size_t>(start - 1));
    const std::size_t to = ByteOffsetOfChar(*text, static_cast<std::size_t>(start - 1 + take));
    ResultText(c, text->substr(from, to - from));
}

namespace {

void Pad(sqlite3_context* c, int n, Args v, bool left) {
    const auto text = TextArg(v[0]);
    const auto width = IntegerArg(v[1]);
    std::optional<std::string> pad = std::string(" ");
    if (n == 3) pad = TextArg(v[2]);
    if (!text || !width || !pad || *width < 1) return sqlite3_result_null(c);
    // The cap bounds the memory a huge width could ask for; the result then has at most 32767
    // characters.
    const auto target = static_cast<std::size_t>(std::min<std::int64_t>(*width, 32767));
    const std::size_t count = CharCount(*text);
    // Text that is already long enough loses its right end, for LPAD as well as RPAD.
    if (count >= target) return ResultText(c, text->substr(0, ByteOffsetOfChar(*text, target)));
    std::string fill;
    const std::size_t padChars = CharCount(*pad);
    std::size_t need = target - count;
    // Repeats the pad and cuts its last copy by characters: LPAD('7', 6, 'ab') needs 5, adds 'ab',
    // 'ab', 'a' and returns 'ababa7'. The loop ends only because padChars is at least 1, which
    // relies on TextArg giving nothing for an empty pad.
    while (need > 0) {
        const std::size_t take = std::min(need, padChars);
        fill += pad->substr(0, ByteOffsetOfChar(*pad, take));
        need -= take;
    }
    ResultText(c, left ? fill + *text : *text + fill);
}

}  // namespace

void LpadFn(sqlite3_context* c, int n, Args v) { Pad(c, n, v, true); }
void RpadFn(sqlite3_context* c, int n, Args v) { Pad(c, n, v, false); }

void ReplaceFn(sqlite3_context* c, int n, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    const auto search = TextArg(v[1]);
    if (!search) return ResultText(c, *text);
    // A replacement that is left out and one that is NULL act alike: the matches are deleted.
    const auto replacement = n == 3 ? TextArg(v[2]) : std::nullopt;
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text->find(*search, at);
        if (found == std::string::npos) break;
        CheckTextLength(out.size() + (found - at) + (replacement ? replacement->size() : 0));
        out.append(*text, at, found - at);
        if (replacement) out += *replacement;
        // The search goes on after the match in the original text, so replaced text is not
        // searched again: REPLACE('aaa', 'aa', 'a') gives 'aa', not 'a'.
        at = found + search->size();
    }
    CheckTextLength(out.size() + (text->size() - at));
    out.append(*text, at, std::string::npos);
    ResultText(c, out);
}

namespace {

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

std::string TrimChars(const std::string& text, const std::vector<std::string>& set, bool leading, bool trailing) {
    std::size_t from = 0, to = text.size();
    // Returns the byte length of the set character that starts at `at`, or with atEnd the one that
    // ends there; 0 means none. Whole characters are compared, so in valid UTF-8 a match can't
    // begin inside another character.
    const auto match = [&](std::size_t at, bool atEnd) -> std::size_t {
        for (const auto& ch : set) {
            if (!atEnd && text.compare(at, ch.size(), ch) == 0) return ch.size();
            // Measuring from `from` keeps the trailing pass out of what the leading pass removed,
            // and keeps at - ch.size() from wrapping below zero.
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

}  // namespace

// ORA_TRIM(text[, char, 'LEADING'|'TRAILING'|'BOTH']) for TRIM([mode] [char] FROM text).
void TrimFn(sqlite3_context* c, int n, Args v) {
    const auto text = TextArg(v[0]);
    std::optional<std::string> set = std::string(" ");
    std::string mode = "BOTH";
    if (n == 3) {
        set = TextArg(v[1]);
        mode = TextArg(v[2]).value_or("BOTH");
    }
    if (!text || !set) return sqlite3_result_null(c);
    // The limit counts characters, not bytes, so a single accented letter is accepted.
    if (CharCount(*set) != 1) ThrowOracle(30001, "trim set should have only one character");
    // Each one-sided mode switches off the opposite side; other values trim both sides.
    ResultText(c, TrimChars(*text, {*set}, mode != "TRAILING", mode != "LEADING"));
}

namespace {

// The second argument is a set of characters, not a prefix or suffix: LTRIM('xyxabc', 'xy') gives
// 'abc'.
void SideTrim(sqlite3_context* c, int n, Args v, bool leading) {
    const auto text = TextArg(v[0]);
    std::optional<std::string> set = std::string(" ");
    if (n == 2) set = TextArg(v[1]);
    if (!text || !set) return sqlite3_result_null(c);
    ResultText(c, TrimChars(*text, CharsOf(*set), leading, !leading));
}

}  // namespace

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
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(CharCount(*text)));
}

// CHR(n): the character whose encoding in the database character set
// (AL32UTF8) is the bytes of n.
void ChrFn(sqlite3_context* c, int, Args v) {
    const auto code = IntegerArg(v[0]);
    if (!code) return sqlite3_result_null(c);
    // The upper bound keeps the result to four bytes, the longest UTF-8 character.
    if (*code < 0 || *code > 0xFFFFFFFFLL) ThrowOracle(1426, "numeric overflow");
    std::string bytes;
    auto value = static_cast<std::uint64_t>(*code);
    // Peels off the low byte and puts it in front, so the highest byte comes first: 50089 is
    // 0xC3A9 and gives the bytes C3 A9, 'é'. Testing at the end lets CHR(0) produce one zero byte.
    do {
        bytes.insert(bytes.begin(), static_cast<char>(value & 0xFF));
        value >>= 8;
    } while (value != 0);
    sqlite3_result_text64(c, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void ToCharFn(sqlite3_context* c, int n, Args v) {
    if (n == 1) {
        const auto text = TextArg(v[0]);
        if (!text) return sqlite3_result_null(c);
        return ResultText(c, *text);
    }
    const auto model = TextArg(v[1]);
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || !model) return sqlite3_result_null(c);
    // The model, not the value's type, chooses the path: under a number format, text is converted
    // by NumberArg as well.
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
    // What remains is read as a DATE, held as a number of days, so a plain number with a date
    // model is formatted as a date too.
    ResultText(c, FormatDate(sqlite3_value_double(v[0]), *model));
}

}  // namespace engine
