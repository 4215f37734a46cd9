#include "Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "DataError.h"
#include "TextUtil.h"

namespace data {

namespace {

[[noreturn]] void CannotConvert(const Value& v, const char* target) {
    throw DataError("Não é possível converter o valor " + v.Describe() + " (" + KindName(v.Kind()) + ") para " +
                    target);
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

constexpr long long kEpochOffset = 25569;  // days from 1899-12-30 to 1970-01-01

bool ParseNumber(std::string_view text, double& out) {
    text = Trim(text);
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

bool ParseInteger(std::string_view text, std::int64_t& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Reads digits into `out`; returns false when there are none.
bool ReadInt(std::string_view& s, int& out, std::size_t maxDigits) {
    std::size_t n = 0;
    out = 0;
    while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') out = out * 10 + (s[n++] - '0');
    s.remove_prefix(n);
    return n > 0;
}

bool Expect(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// "dd/mm/yyyy[ hh:nn[:ss]]" or "yyyy-mm-dd[( |T)hh:nn[:ss]]".
bool ParseDateTime(std::string_view text, double& out) {
    std::string_view s = Trim(text);
    int a = 0, b = 0, c = 0, hour = 0, minute = 0, second = 0;
    int year, month, day;
    if (!ReadInt(s, a, 4)) return false;
    if (Expect(s, '/')) {
        if (!ReadInt(s, b, 2) || !Expect(s, '/') || !ReadInt(s, c, 4)) return false;
        day = a, month = b, year = c;
    } else if (Expect(s, '-')) {
        if (!ReadInt(s, b, 2) || !Expect(s, '-') || !ReadInt(s, c, 2)) return false;
        year = a, month = b, day = c;
    } else {
        return false;
    }
    if (!s.empty()) {
        if (s.front() != ' ' && s.front() != 'T') return false;
        s.remove_prefix(1);
        if (!ReadInt(s, hour, 2) || !Expect(s, ':') || !ReadInt(s, minute, 2)) return false;
        if (Expect(s, ':') && !ReadInt(s, second, 2)) return false;
        if (!s.empty()) return false;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return false;
    out = EncodeDateTime(year, month, day, hour, minute, second);
    return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null: return "nulo";
        case ValueKind::Integer: return "inteiro";
        case ValueKind::Number: return "número";
        case ValueKind::Text: return "texto";
        case ValueKind::DateTime: return "data-hora";
        case ValueKind::Blob: return "binário";
    }
    return "?";
}

std::string NumberToText(double v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, double second) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second >= 60)
        throw DataError("Data inválida: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                        NumberToText(second));
    const double date = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return date >= 0 ? date + time : date - time;
}

double LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
}

CivilDateTime DecodeDateTime(double days) {
    // Far past any calendar in use; the day count must fit the integer maths below.
    constexpr double kLimit = 1e11;
    if (!(std::fabs(days) < kLimit)) throw DataError("Data fora do calendário: " + NumberToText(days) + " dias");
    const double whole = std::trunc(days);
    long long ms = std::llround(std::fabs(days - whole) * 86400000.0);
    long long dayNumber = static_cast<long long>(whole);
    if (ms >= 86400000) {  // rounding carried into the next day
        ms -= 86400000;
        dayNumber += days >= 0 ? 1 : -1;
    }
    CivilDateTime out{};
    CivilFromDays(dayNumber - kEpochOffset, out.year, out.month, out.day);
    out.hour = static_cast<int>(ms / 3600000);
    out.minute = static_cast<int>(ms / 60000 % 60);
    out.second = static_cast<int>(ms / 1000 % 60);
    out.millisecond = static_cast<int>(ms % 1000);
    return out;
}

std::string DateTimeToText(double days) {
    const CivilDateTime c = DecodeDateTime(days);
    char buffer[40];
    if (c.hour == 0 && c.minute == 0 && c.second == 0)
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", c.day, c.month, c.year);
    else
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", c.day, c.month, c.year, c.hour, c.minute,
                      c.second);
    return buffer;
}

std::string Value::AsText() const {
    switch (Kind()) {
        case ValueKind::Null: return {};
        case ValueKind::Integer: return std::to_string(std::get<std::int64_t>(storage_));
        case ValueKind::Number: return NumberToText(std::get<double>(storage_));
        case ValueKind::Text: return std::get<std::string>(storage_);
        case ValueKind::DateTime: return DateTimeToText(std::get<DateTime>(storage_).days);
        case ValueKind::Blob: {
            const auto& b = std::get<Blob>(storage_).bytes;
            return std::string(b.begin(), b.end());
        }
    }
    return {};
}

double Value::AsNumber() const {
    switch (Kind()) {
        case ValueKind::Null: return 0;
        case ValueKind::Integer: return static_cast<double>(std::get<std::int64_t>(storage_));
        case ValueKind::Number: return std::get<double>(storage_);
        case ValueKind::DateTime: return std::get<DateTime>(storage_).days;
        case ValueKind::Text: {
            double out;
            if (ParseNumber(std::get<std::string>(storage_), out)) return out;
            break;
        }
        case ValueKind::Blob: break;
    }
    CannotConvert(*this, "número");
}

std::int64_t Value::AsInteger() const {
    double number = 0;
    switch (Kind()) {
        case ValueKind::Null: return 0;
        case ValueKind::Integer: return std::get<std::int64_t>(storage_);
        case ValueKind::Text: {
            std::int64_t out;
            if (ParseInteger(std::get<std::string>(storage_), out)) return out;
            if (!ParseNumber(std::get<std::string>(storage_), number)) CannotConvert(*this, "inteiro");
            break;
        }
        case ValueKind::Number: number = std::get<double>(storage_); break;
        case ValueKind::DateTime: number = std::get<DateTime>(storage_).days; break;
        case ValueKind::Blob: CannotConvert(*this, "inteiro");
    }
    // Round to nearest (ties to even), as the platform's float fields read as integers.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18)) CannotConvert(*this, "inteiro");
    return static_cast<std::int64_t>(rounded);
}

double Value::AsDateTime() const {
    switch (Kind()) {
        case ValueKind::Null: return 0;
        case ValueKind::Integer: return static_cast<double>(std::get<std::int64_t>(storage_));
        case ValueKind::Number: return std::get<double>(storage_);
        case ValueKind::DateTime: return std::get<DateTime>(storage_).days;
        case ValueKind::Text: {
            double out;
            if (ParseDateTime(std::get<std::string>(storage_), out)) return out;
            break;
        }
        case ValueKind::Blob: break;
    }
    CannotConvert(*this, "data-hora");
}

bool Value::AsBoolean() const {
    switch (Kind()) {
        case ValueKind::Null: return false;
        case ValueKind::Integer: return std::get<std::int64_t>(storage_) != 0;
        case ValueKind::Number: return std::get<double>(storage_) != 0;
        case ValueKind::Text: {
            const std::string upper = UpperAscii(Trim(std::get<std::string>(storage_)));
            if (upper == "TRUE") return true;
            if (upper == "FALSE") return false;
            double number;
            if (ParseNumber(upper, number)) return number != 0;
            break;
        }
        case ValueKind::DateTime:
        case ValueKind::Blob: break;
    }
    CannotConvert(*this, "lógico");
}

const Blob& Value::AsBlob() const {
    if (Kind() != ValueKind::Blob) CannotConvert(*this, "binário");
    return std::get<Blob>(storage_);
}

std::string& Value::MutableText() {
    if (Kind() != ValueKind::Text) storage_ = std::string();
    return std::get<std::string>(storage_);
}

Value Value::ConvertedTo(ValueKind kind) const {
    if (IsNull() || Kind() == kind) return *this;
    switch (kind) {
        case ValueKind::Null: return Value();
        case ValueKind::Integer: {
            if (Kind() == ValueKind::Number) {
                const double d = std::get<double>(storage_);
                if (d != std::trunc(d)) CannotConvert(*this, "inteiro");
            }
            return Integer(AsInteger());
        }
        case ValueKind::Number: return Number(AsNumber());
        case ValueKind::Text: return Text(AsText());
        case ValueKind::DateTime: return Date(AsDateTime());
        case ValueKind::Blob: {
            if (Kind() != ValueKind::Text) CannotConvert(*this, "binário");
            const auto& s = std::get<std::string>(storage_);
            return Bytes(Blob{std::vector<unsigned char>(s.begin(), s.end())});
        }
    }
    return *this;
}

std::string Value::Describe() const {
    switch (Kind()) {
        case ValueKind::Null: return "NULL";
        case ValueKind::Text: return "'" + std::get<std::string>(storage_) + "'";
        case ValueKind::Blob: return "<" + std::to_string(std::get<Blob>(storage_).bytes.size()) + " bytes>";
        default: return AsText();
    }
}

}  // namespace data
