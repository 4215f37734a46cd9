/*
 * Converts values in both directions between the module's Value and PostgreSQL's wire text.
 * Outgoing, ParameterOf picks a text form and type per value kind, with TimestampText writing the
 * date-times. Incoming, ColumnKindOfType sorts a column's type into a kind once, and ReadPgValue
 * uses that kind to choose the parser for each cell. The parsers accept a text only if they
 * consume it to its end, and otherwise throw a DataError quoting it. There is no shared state, so
 * calls may come in any order.
 */
#include "PgValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "DataError.h"

namespace data {

namespace {

// Throws and never returns, so callers need no return after it. Callers with possibly huge text
// pass a shortened piece, as ReadBytea does with its first 40 characters.
[[noreturn]] void Unreadable(std::string_view text, const char* what) {
    throw DataError("Valor '" + std::string(text) + "' recebido do PostgreSQL não é " + what);
}

// Takes up to maxDigits leading digits off the front of s, so calls can be chained along a date.
// False means no digit was found, with out left at 0. The caller's limit is what keeps out from
// overflowing: the widest used here is 7.
bool ReadDigits(std::string_view& s, int& out, std::size_t maxDigits) {
    std::size_t n = 0;
    out = 0;
    while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') out = out * 10 + (s[n++] - '0');
    s.remove_prefix(n);
    return n > 0;
}

// Consumes c if it comes next and otherwise leaves s as it was, which lets the caller use it both
// as a demand and as an optional step.
bool Skip(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// The end-pointer test rejects trailing characters: "12a" parses as 12 but stops early, so it
// fails. Empty text and values beyond 64 bits fail too.
bool ParseInteger(std::string_view text, std::int64_t& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Numeric text: whole values that fit 64 bits stay integers ("12.00" too);
// the rest becomes the nearest double of the exact decimal.
void ReadNumeric(std::string_view text, Value& into) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // "12.00" has only zeros after the point, so "12" is parsed as an integer; "12.50" finds the 5
    // and becomes a double. A whole number too long for 64 bits also counts as integral, but
    // ParseInteger refuses it and it falls through to the double below.
    const bool integral =
        point == std::string_view::npos || text.find_first_not_of('0', point + 1) == std::string_view::npos;
    std::int64_t i = 0;
    if (integral && ParseInteger(whole, i)) {
        into.SetInteger(i);
        return;
    }
    double d = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), d);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) Unreadable(text, "um número");
    into.SetNumber(d);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// bytea in the hex output format ("\x00ff"), which the session asks for.
void ReadBytea(std::string_view text, Value& into) {
    // Checked before the loop, which reads two characters at a time: an odd length would make
    // text[i + 1] run past the end. "\x" alone is valid and gives an empty blob.
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2 != 0)
        Unreadable(text.substr(0, 40), "um binário em hexadecimal");
    std::vector<unsigned char> bytes;
    bytes.reserve((text.size() - 2) / 2);
    for (std::size_t i = 2; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) Unreadable(text.substr(0, 40), "um binário em hexadecimal");
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    into = Value::Bytes(Blob{std::move(bytes)});
}

}  // namespace

// Types not listed are read as plain text, so a column of an unlisted type keeps the server's own
// spelling.
PgColumnKind ColumnKindOfType(PgOid type) {
    switch (type) {
        case pgtype::kBool: return PgColumnKind::Boolean;
        case pgtype::kInt2:
        case pgtype::kInt4:
        case pgtype::kInt8:
        case pgtype::kOid: return PgColumnKind::Integer;
        case pgtype::kNumeric: return PgColumnKind::Numeric;
        case pgtype::kFloat4:
        case pgtype::kFloat8: return PgColumnKind::Float;
        case pgtype::kDate:
        case pgtype::kTimestamp:
        case pgtype::kTimestampTz: return PgColumnKind::DateTime;
        case pgtype::kBytea: return PgColumnKind::Bytea;
        default: return PgColumnKind::Text;
    }
}

// Declares a type for the whole column before its values are seen. ReadNumeric decides per value,
// so a Number column can still deliver integers.
FieldType FieldTypeOfColumn(PgOid type, int typeModifier) {
    switch (ColumnKindOfType(type)) {
        case PgColumnKind::Boolean:
        case PgColumnKind::Integer: return FieldType::Integer;
        case PgColumnKind::Numeric: {
            // The server stores numeric(p,s) as ((p << 16) | s) + 4, and a column without
            // precision carries -1. For numeric(10,2) the modifier is 655366: less 4 it gives
            // precision 10 and scale 2, hence Number.
            if (typeModifier < 4) return FieldType::Number;  // numeric without precision
            const int precision = ((typeModifier - 4) >> 16) & 0xffff;
            const int scale = (typeModifier - 4) & 0xffff;
            // 18 digits fit 64 bits whatever they are; 19 digits may not, so numeric(19,0) stays a
            // Number.
            return scale == 0 && precision <= 18 ? FieldType::Integer : FieldType::Number;
        }
        case PgColumnKind::Float: return FieldType::Number;
        case PgColumnKind::DateTime: return FieldType::DateTime;
        case PgColumnKind::Bytea: return FieldType::Blob;
        case PgColumnKind::Text: return FieldType::Text;
    }
    return FieldType::Unknown;
}

PgParameter ParameterOf(const Value& value) {
    PgParameter p;
    switch (value.Kind()) {
        // Returns with the defaults: isNull set and type 0, leaving the type to the server.
        case ValueKind::Null: return p;
        case ValueKind::Integer:
            p.data = std::to_string(value.AsInteger());
            p.type = pgtype::kInt8;
            break;
        case ValueKind::Number: {
            const double v = value.AsNumber();
            // Refused here, before any text is made, so infinities and NaN never reach the server
            // as parameters.
            if (!std::isfinite(v)) throw EngineError("ORA-01426: numeric overflow: " + NumberToText(v), 1426);
            p.data = NumberToText(v);
            p.type = pgtype::kNumeric;
            break;
        }
        case ValueKind::Text: p.data = value.TextRef(); break;
        case ValueKind::DateTime:
            p.data = TimestampText(value.AsDateTime());
            p.type = pgtype::kTimestamp;
            break;
        case ValueKind::Blob: {
            const auto& bytes = value.AsBlob().bytes;
            p.data.assign(bytes.begin(), bytes.end());
            p.type = pgtype::kBytea;
            // Binary format sends the bytes as they are, zero bytes included, without hex
            // escaping.
            p.format = 1;
            break;
        }
    }
    // Reached by non-null kinds alone, so an empty text or empty blob goes out as a value and not
    // as NULL.
    p.isNull = false;
    return p;
}

// The kind must be the one ColumnKindOfType gave for the column. SQL NULL has no representation in
// text, so the caller has to tell it apart beforehand.
void ReadPgValue(PgColumnKind kind, std::string_view text, Value& into) {
    switch (kind) {
        // The server writes booleans as "t" and "f".
        case PgColumnKind::Boolean: into.SetInteger(text == "t" ? 1 : 0); return;
        case PgColumnKind::Integer: {
            std::int64_t i = 0;
            if (!ParseInteger(text, i)) Unreadable(text, "um inteiro");
            into.SetInteger(i);
            return;
        }
        case PgColumnKind::Numeric: ReadNumeric(text, into); return;
        case PgColumnKind::Float: {
            double d = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), d);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) Unreadable(text, "um número");
            into.SetNumber(d);
            return;
        }
        case PgColumnKind::DateTime: into.SetDate(DaysOfTimestampText(text)); return;
        case PgColumnKind::Bytea: ReadBytea(text, into); return;
        case PgColumnKind::Text: into.MutableText().assign(text.data(), text.size()); return;
    }
}

// Year 0 of the day count is 1 BC, so years below 1 are written as 1 - year: -43 becomes "0044-...
// BC". DaysOfTimestampText applies the same formula to come back.
std::string TimestampText(double days) {
    const CivilDateTime c = DecodeDateTime(days);
    const bool beforeChrist = c.year < 1;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d%s", beforeChrist ? 1 - c.year : c.year,
                  c.month, c.day, c.hour, c.minute, c.second, c.millisecond, beforeChrist ? " BC" : "");
    return buffer;
}

// Works along the text from left to right, with s holding what is still unread; text stays whole
// for the error messages.
double DaysOfTimestampText(std::string_view text) {
    std::string_view s = text;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    // Seven digits for the year because PostgreSQL dates go beyond year 9999. Words such as
    // "infinity" have no leading digit and are refused here.
    if (!ReadDigits(s, year, 7) || !Skip(s, '-') || !ReadDigits(s, month, 2) || !Skip(s, '-') || !ReadDigits(s, day, 2))
        Unreadable(text, "uma data");
    // A date before Christ, "0044-03-15 BC", has a space but no time after it; the test for 'B'
    // keeps the suffix from being parsed as an hour.
    if (Skip(s, ' ') && !s.empty() && s.front() != 'B') {
        if (!ReadDigits(s, hour, 2) || !Skip(s, ':') || !ReadDigits(s, minute, 2) || !Skip(s, ':') ||
            !ReadDigits(s, second, 2))
            Unreadable(text, "uma data-hora");
        if (Skip(s, '.')) {
            // Microseconds at most: one division keeps .123 the nearest double to 0.123.
            std::int64_t digits = 0, scale = 1;
            // Scale grows with each digit, so ".25" gives 25 / 100. A seventh digit would stay in
            // s and make the final check fail.
            for (; !s.empty() && s.front() >= '0' && s.front() <= '9' && scale < 1000000; s.remove_prefix(1)) {
                digits = digits * 10 + (s.front() - '0');
                scale *= 10;
            }
            fraction = static_cast<double>(digits) / static_cast<double>(scale);
        }
        // A timestamptz's offset ("+00", "-03:30"): the wall clock is what the module keeps.
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            s.remove_prefix(1);
            // When the offset ends the text the search finds nothing and returns npos, so min cuts
            // it to the remaining length. With "+00 BC" it stops at the space, leaving the suffix
            // for the check below.
            s.remove_prefix(std::min(s.find_first_not_of("0123456789:"), s.size()));
        }
        Skip(s, ' ');
    }
    if (s == "BC")
        year = 1 - year;
    else if (!s.empty())
        Unreadable(text, "uma data-hora");
    return EncodeDateTime(year, month, day, hour, minute, second + fraction);
}

}  // namespace data
