#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

__extension__ typedef __int128 Int128;

// An exact decimal number, coefficient × 10^exponent, carrying up to 38
// significant digits like Oracle's NUMBER. SQLite stores numbers as integers
// or doubles; a double enters through the shortest decimal text that reads
// back as the same double, so 0.29 is exactly 29 × 10^-2 and 0.29 * 100 is 29.
struct Decimal {
    Int128 coefficient = 0;
    int exponent = 0;

    static Decimal FromInteger(std::int64_t v) { return Decimal{v, 0}; }
    // A double that is no number or past NUMBER's range raises ORA-01426.
    static Decimal FromDouble(double v);
    // Oracle number text ("12", "-.5", "1e3", " 7 "); nothing when it is not
    // one. Digits past the 38th are rounded away; a value past NUMBER's range
    // raises ORA-01426.
    static std::optional<Decimal> FromText(std::string_view text);

    bool IsZero() const { return coefficient == 0; }
    bool IsNegative() const { return coefficient < 0; }
    // The integer value when it is whole and fits in 64 bits.
    std::optional<std::int64_t> ToInteger() const;
    double ToDouble() const;
    // Text as Oracle converts a number: "1000", "12.5", ".5", "-.5".
    std::string ToText() const;
    // Without trailing zeros in the coefficient.
    Decimal Normalized() const;
    // Sign, all digits of the absolute coefficient, and the exponent.
    std::string Digits() const;
    // The power of ten of the first significant digit (2 for 123.4, -2 for
    // .05); the caller checks that the number is not zero.
    int LeadingExponent() const;
};

// `d` as a NUMBER holds it: rounded to 38 significant digits, 0 when under
// 1E-130, ORA-01426 (numeric overflow) from 1E126 on.
Decimal FitToNumber(const Decimal& d);

Decimal Add(const Decimal& a, const Decimal& b);
Decimal Subtract(const Decimal& a, const Decimal& b);
Decimal Multiply(const Decimal& a, const Decimal& b);
// The caller checks for a zero divisor.
Decimal Divide(const Decimal& a, const Decimal& b);
Decimal Negate(const Decimal& a);
int Compare(const Decimal& a, const Decimal& b);

// To `places` digits after the point (negative: to the left of it).
Decimal Truncate(const Decimal& d, int places);
// Half away from zero, as Oracle's ROUND(number).
Decimal Round(const Decimal& d, int places);
Decimal Floor(const Decimal& d);
Decimal Ceil(const Decimal& d);

}  // namespace engine
