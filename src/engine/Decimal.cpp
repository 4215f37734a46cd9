#include "Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kMaxDigits = 38;

const std::array<Int128, 39>& Powers() {
    static const std::array<Int128, 39> powers = [] {
        std::array<Int128, 39> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers;
}

Int128 Pow10(int n) { return Powers()[static_cast<std::size_t>(n)]; }

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

int DigitCount(Int128 v) {
    v = Abs(v);
    int n = 1;
    while (n < kMaxDigits + 1 && v >= Pow10(n)) ++n;
    return n;
}

// Divides the coefficient by 10^n, rounding half away from zero (or cutting).
Int128 DropDigits(Int128 c, int n, bool round) {
    if (n <= 0) return c;
    if (n > kMaxDigits) return 0;
    const Int128 p = Pow10(n);
    Int128 q = c / p;
    if (round) {
        const Int128 r = Abs(c % p);
        if (r * 2 >= p) q += c < 0 ? -1 : 1;
    }
    return q;
}

// Keeps at most `digits` significant digits, rounding the rest away.
Decimal Shrink(Decimal d, int digits) {
    const int excess = DigitCount(d.coefficient) - digits;
    if (excess > 0) {
        d.coefficient = DropDigits(d.coefficient, excess, true);
        d.exponent += excess;
    }
    return d;
}

// Brings both to the same exponent without overflowing 38 digits.
void Align(Decimal& a, Decimal& b) {
    if (a.exponent == b.exponent) return;
    Decimal& high = a.exponent > b.exponent ? a : b;
    Decimal& low = a.exponent > b.exponent ? b : a;
    const int room = kMaxDigits - DigitCount(high.coefficient);
    const int diff = high.exponent - low.exponent;
    const int up = std::min(diff, room);
    high.coefficient *= Pow10(up);
    high.exponent -= up;
    if (high.exponent != low.exponent) {
        const int down = high.exponent - low.exponent;
        low.coefficient = DropDigits(low.coefficient, down, true);
        low.exponent += down;
    }
}

}  // namespace

Decimal Decimal::FromDouble(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 9.0e18) return FromInteger(static_cast<std::int64_t>(v));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    auto parsed = FromText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    return parsed ? *parsed : Decimal{};
}

std::optional<Decimal> Decimal::FromText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t end = text.size();
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    Decimal d;
    int digits = 0;
    bool any = false;
    bool point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (digits < kMaxDigits) {
                d.coefficient = d.coefficient * 10 + (c - '0');
                if (d.coefficient != 0) ++digits;
                if (point) --d.exponent;
            } else if (!point) {
                ++d.exponent;  // digits beyond precision before the point
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        int e = 0;
        bool expDigits = false;
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
            expDigits = true;
            if (e < 10000) e = e * 10 + (text[i] - '0');
        }
        if (!expDigits) return std::nullopt;
        d.exponent += expNegative ? -e : e;
    }
    if (i != end) return std::nullopt;
    if (negative) d.coefficient = -d.coefficient;
    return d;
}

Decimal Decimal::Normalized() const {
    Decimal d = *this;
    if (d.coefficient == 0) return Decimal{};
    while (d.coefficient % 10 == 0) {
        d.coefficient /= 10;
        ++d.exponent;
    }
    return d;
}

std::optional<std::int64_t> Decimal::ToInteger() const {
    const Decimal d = Normalized();
    if (d.exponent < 0) return std::nullopt;
    if (d.exponent > 18) return std::nullopt;
    const Int128 v = d.coefficient * Pow10(d.exponent);
    if (v > INT64_MAX || v < INT64_MIN) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

double Decimal::ToDouble() const {
    const Decimal d = Normalized();
    // Exact operands and one correctly rounded operation (Clinger's fast path).
    constexpr Int128 kExact = Int128(1) << 53;
    if (Abs(d.coefficient) < kExact && d.exponent >= -22 && d.exponent <= 22) {
        static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double c = static_cast<double>(static_cast<std::int64_t>(d.coefficient));
        return d.exponent >= 0 ? c * kPowers[d.exponent] : c / kPowers[-d.exponent];
    }
    const std::string text = Digits() + "e" + std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

std::string Decimal::Digits() const {
    const Decimal d = Normalized();
    Int128 v = Abs(d.coefficient);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    if (d.coefficient < 0) digits.insert(digits.begin(), '-');
    return digits;
}

std::string Decimal::ToText() const {
    const Decimal d = Normalized();
    if (d.coefficient == 0) return "0";
    std::string digits = Digits();
    std::string sign;
    if (digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const int length = static_cast<int>(digits.size());
    const int pointAt = length + d.exponent;  // digits before the point
    std::string plain;
    if (d.exponent >= 0) {
        if (pointAt <= 40) plain = digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    } else if (pointAt > 0) {
        plain = digits.substr(0, static_cast<std::size_t>(pointAt)) + "." + digits.substr(static_cast<std::size_t>(pointAt));
    } else if (-pointAt + length < 40) {
        plain = "." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    }
    if (!plain.empty()) return sign + plain;
    // Scientific notation once the plain form would pass 40 characters.
    const int e = pointAt - 1;
    std::string mantissa = digits.substr(0, 1);
    if (length > 1) mantissa += "." + digits.substr(1);
    std::string power = std::to_string(std::abs(e));
    if (power.size() < 2) power = "0" + power;
    return sign + mantissa + "E" + (e < 0 ? "-" : "+") + power;
}

Decimal Add(const Decimal& a, const Decimal& b) {
    Decimal x = Shrink(a, kMaxDigits - 1);
    Decimal y = Shrink(b, kMaxDigits - 1);
    Align(x, y);
    return Decimal{x.coefficient + y.coefficient, x.exponent};
}

Decimal Subtract(const Decimal& a, const Decimal& b) { return Add(a, Negate(b)); }

Decimal Negate(const Decimal& a) { return Decimal{-a.coefficient, a.exponent}; }

Decimal Multiply(const Decimal& a, const Decimal& b) {
    Decimal x = a.Normalized();
    Decimal y = b.Normalized();
    if (DigitCount(x.coefficient) + DigitCount(y.coefficient) > kMaxDigits) {
        x = Shrink(x, 19);
        y = Shrink(y, 19);
    }
    return Decimal{x.coefficient * y.coefficient, x.exponent + y.exponent};
}

Decimal Divide(const Decimal& a, const Decimal& b) {
    const Decimal x = Shrink(a.Normalized(), 19);
    const Decimal y = Shrink(b.Normalized(), 19);
    if (x.coefficient == 0) return Decimal{};
    const int scale = kMaxDigits - 1 - DigitCount(x.coefficient);
    const Int128 numerator = x.coefficient * Pow10(scale);
    Int128 quotient = numerator / y.coefficient;
    const Int128 remainder = Abs(numerator % y.coefficient);
    if (remainder * 2 >= Abs(y.coefficient)) quotient += (numerator < 0) != (y.coefficient < 0) ? -1 : 1;
    return Decimal{quotient, x.exponent - scale - y.exponent}.Normalized();
}

int Compare(const Decimal& a, const Decimal& b) {
    const Decimal d = Subtract(a, b);
    return d.coefficient < 0 ? -1 : d.coefficient > 0 ? 1 : 0;
}

Decimal Truncate(const Decimal& d, int places) {
    if (-d.exponent <= places) return d;
    const int drop = -d.exponent - places;
    return Decimal{DropDigits(d.coefficient, drop, false), d.exponent + drop};
}

Decimal Round(const Decimal& d, int places) {
    if (-d.exponent <= places) return d;
    const int drop = -d.exponent - places;
    return Decimal{DropDigits(d.coefficient, drop, true), d.exponent + drop};
}

Decimal Floor(const Decimal& d) {
    const Decimal t = Truncate(d, 0);
    return d.IsNegative() && Compare(t, d) != 0 ? Subtract(t, Decimal::FromInteger(1)) : t;
}

Decimal Ceil(const Decimal& d) {
    const Decimal t = Truncate(d, 0);
    return !d.IsNegative() && Compare(t, d) != 0 ? Add(t, Decimal::FromInteger(1)) : t;
}

}  // namespace engine
