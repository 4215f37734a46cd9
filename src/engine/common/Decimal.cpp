#include "Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "OracleError.h"

namespace engine {

namespace {

constexpr int kMaxDigits = 38;
// NUMBER holds magnitudes from 1E-130 up to, not including, 1E126.
constexpr int kMaxExponent = 126;
constexpr int kMinExponent = -130;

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
        if (r >= p - r) q += c < 0 ? -1 : 1;  // r * 2 >= p, without overflowing at 38 digits
    }
    return q;
}

// Keeps at most `digits` significant digits, rounding the rest away.
Decimal Shrink(Decimal d, int digits) {
    const int excess = DigitCount(d.coefficient) - digits;
    if (excess > 0) {
        d.coefficient = DropDigits(d.coefficient, excess, true);
        d.exponent += excess;
        if (DigitCount(d.coefficient) > digits) {  // 99.9 rounded up to 100: one digit more
            d.coefficient /= 10;
            ++d.exponent;
        }
    }
    return d;
}

__extension__ typedef unsigned __int128 UInt128;

// The product of two magnitudes under 10^38, rounded to 38 significant
// digits: `exponent` receives the power of ten the result is scaled by. The
// full product (up to 76 digits) is kept as four base-10^19 limbs.
Int128 ProductOf38Digits(UInt128 x, UInt128 y, int& exponent) {
    constexpr std::uint64_t kLimb = 10000000000000000000ULL;  // 10^19
    const UInt128 xh = x / kLimb, xl = x % kLimb, yh = y / kLimb, yl = y % kLimb;
    std::uint64_t limbs[4];  // least significant first
    UInt128 t = xl * yl;
    limbs[0] = static_cast<std::uint64_t>(t % kLimb);
    t = xh * yl + xl * yh + t / kLimb;
    limbs[1] = static_cast<std::uint64_t>(t % kLimb);
    t = xh * yh + t / kLimb;
    limbs[2] = static_cast<std::uint64_t>(t % kLimb);
    limbs[3] = static_cast<std::uint64_t>(t / kLimb);
    std::string digits;
    for (int i = 3; i >= 0; --i) {
        const std::string limb = std::to_string(limbs[i]);
        digits += std::string(19 - limb.size(), '0') + limb;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    exponent = 0;
    if (digits.size() > static_cast<std::size_t>(kMaxDigits)) {
        exponent = static_cast<int>(digits.size()) - kMaxDigits;
        const bool up = digits[kMaxDigits] >= '5';
        digits.resize(kMaxDigits);
        Int128 kept = 0;
        for (char c : digits) kept = kept * 10 + (c - '0');
        if (up) ++kept;  // at most 10^38, still inside Int128
        return kept;
    }
    Int128 value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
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
    if (!std::isfinite(v)) ThrowOracle(1426, "numeric overflow");
    if (v == std::trunc(v) && std::fabs(v) < 9.0e18) return FromInteger(static_cast<std::int64_t>(v));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    const auto parsed = FromText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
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
    int digits = 0;  // significant digits taken into the coefficient
    bool any = false;
    bool point = false;
    bool roundUp = false;  // the first digit past the precision is 5 or more
    bool past = false;     // digits past the precision were seen
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (digits < kMaxDigits) {
                d.coefficient = d.coefficient * 10 + (c - '0');
                if (d.coefficient != 0) ++digits;
                if (point) --d.exponent;
            } else {
                if (!past) roundUp = c >= '5';
                past = true;
                if (!point) ++d.exponent;  // a digit beyond the precision before the point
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
    if (roundUp) d.coefficient += 1;  // may reach 10^38: FitToNumber takes the digit back
    if (negative) d.coefficient = -d.coefficient;
    return FitToNumber(d);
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
    if (DigitCount(d.coefficient) + d.exponent > 19) return std::nullopt;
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

int Decimal::LeadingExponent() const { return DigitCount(coefficient) - 1 + exponent; }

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
        plain = digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
                digits.substr(static_cast<std::size_t>(pointAt));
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
    const Decimal x = Shrink(a.Normalized(), kMaxDigits);
    const Decimal y = Shrink(b.Normalized(), kMaxDigits);
    if (DigitCount(x.coefficient) + DigitCount(y.coefficient) <= kMaxDigits)
        return Decimal{x.coefficient * y.coefficient, x.exponent + y.exponent};
    // Longer products are rounded to 38 digits.
    int scale = 0;
    const Int128 magnitude =
        ProductOf38Digits(static_cast<UInt128>(Abs(x.coefficient)), static_cast<UInt128>(Abs(y.coefficient)), scale);
    const bool negative = (x.coefficient < 0) != (y.coefficient < 0);
    return Decimal{negative ? -magnitude : magnitude, x.exponent + y.exponent + scale};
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

Decimal FitToNumber(const Decimal& d) {
    // Most values already fit: under 38 digits with an exponent that keeps
    // even a 38-digit coefficient inside the range.
    if (Abs(d.coefficient) < Pow10(kMaxDigits) && d.exponent >= kMinExponent &&
        d.exponent <= kMaxExponent - kMaxDigits - 1)
        return d;
    Decimal fitted = Shrink(d.Normalized(), kMaxDigits);
    if (DigitCount(fitted.coefficient) > kMaxDigits) fitted = Shrink(fitted, kMaxDigits);  // 10^38 after rounding
    fitted = fitted.Normalized();
    if (fitted.IsZero()) return Decimal{};
    const int leading = fitted.LeadingExponent();
    if (leading >= kMaxExponent) ThrowOracle(1426, "numeric overflow");
    if (leading < kMinExponent) return Decimal{};
    return fitted;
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
