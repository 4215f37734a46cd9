// The exact decimal behind NUMBER, at the edges of its 38 digits and of
// Oracle's range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "DataError.h"
#include "Decimal.h"

namespace enginetest {

namespace {

using engine::Decimal;

Decimal Read(const std::string& text) {
    const auto d = Decimal::FromText(text);
    if (!d) throw std::runtime_error("não é número: " + text);
    return *d;
}

struct DecimalCase {
    const char* what;
    std::function<Decimal()> compute;
    const char* expected;  // the text Oracle shows, or "ERROR:" and the start of the message
};

std::string Outcome(const std::function<Decimal()>& compute) {
    try {
        return compute().ToText();
    } catch (const data::EngineError& e) {
        return std::string("ERROR:") + e.what();
    }
}

}  // namespace

TEST(Decimal, BoundaryCases) {
    const DecimalCase cases[] = {
        // 38 significant digits are kept as written
        {"38 digits", [] { return Read("12345678901234567890123456789012345678"); },
         "12345678901234567890123456789012345678"},
        // the 39th digit rounds the 38th, half away from zero
        {"39 digits", [] { return Read("123456789012345678901234567890123456785"); },
         "123456789012345678901234567890123456790"},
        {"39 digits negative", [] { return Read("-123456789012345678901234567890123456785"); },
         "-123456789012345678901234567890123456790"},
        // rounding 38 nines carries into a new digit
        {"nines carry", [] { return Read("99999999999999999999999999999999999999.5"); },
         "100000000000000000000000000000000000000"},
        // regression: round of 38 nines after the point overflowed
        {"round .9(38)", [] { return Round(Read(".99999999999999999999999999999999999999"), 0); }, "1"},
        {"round -.9(38) to 37", [] { return Round(Read("-.99999999999999999999999999999999999999"), 37); }, "-1"},
        {"trunc .9(38)", [] { return Truncate(Read(".99999999999999999999999999999999999999"), 0); }, "0"},
        // regression: a 40-digit mantissa with an exponent overflowed on the way to an integer
        {"40 digits e5", [] { return Read("1234567890123456789012345678901234567890e5"); },
         "1.2345678901234567890123456789012345679E+44"},
        {"no integer past 64 bits",
         [] {
             return Decimal::FromInteger(Read("99999999999999999999999999999999999999e18").ToInteger().value_or(-1));
         },
         "-1"},
        {"largest integer", [] { return Decimal::FromInteger(Read("9223372036854775807").ToInteger().value_or(-1)); },
         "9223372036854775807"},
        // sums and products of 38-digit operands keep 38 digits
        {"sum of 38 digits", [] { return Add(Read("99999999999999999999999999999999999999"), Read("1")); },
         "100000000000000000000000000000000000000"},
        {"sum of two large",
         [] {
             return FitToNumber(
                 Add(Read("99999999999999999999999999999999999999"), Read("99999999999999999999999999999999999999")));
         },
         "200000000000000000000000000000000000000"},
        {"38 digits times 2", [] { return Multiply(Read("12345678901234567890123456789012345678"), Read("2")); },
         "24691357802469135780246913578024691356"},
        {"38 digits times 38 digits",
         [] {
             return FitToNumber(Multiply(Read("99999999999999999999999999999999999999"),
                                         Read("99999999999999999999999999999999999999")));
         },
         "9.9999999999999999999999999999999999998E+75"},
        {"one third", [] { return Divide(Read("1"), Read("3")); }, ".333333333333333333333333333333333333"},
        // the range: up to, not including, 1E126; from 1E-130
        {"largest", [] { return Read("9.9999999999999999999999999999999999999e125"); },
         "9.9999999999999999999999999999999999999E+125"},
        {"1e126", [] { return Read("1e126"); }, "ERROR:ORA-01426: numeric overflow"},
        {"rounds up to 1e126", [] { return Read("9.99999999999999999999999999999999999999e125"); }, "ERROR:ORA-01426"},
        {"-1e126", [] { return Read("-1e126"); }, "ERROR:ORA-01426"},
        {"product past the range", [] { return FitToNumber(Multiply(Read("1e100"), Read("1e30"))); },
         "ERROR:ORA-01426"},
        {"smallest", [] { return Read("1e-130"); }, "1E-130"},
        {"under the smallest", [] { return Read("9e-131"); }, "0"},
        {"huge exponent", [] { return Read("1e99999"); }, "ERROR:ORA-01426"},
        {"tiny exponent", [] { return Read("1e-99999"); }, "0"},
        // doubles that are no number or past the range
        {"infinity", [] { return Decimal::FromDouble(1e308 * 10); }, "ERROR:ORA-01426"},
        {"nan", [] { return Decimal::FromDouble(std::nan("")); }, "ERROR:ORA-01426"},
        {"double past the range", [] { return Decimal::FromDouble(1e200); }, "ERROR:ORA-01426"},
        {"double in range", [] { return Decimal::FromDouble(0.29); }, ".29"},
    };
    for (const auto& c : cases) {
        const std::string got = Outcome(c.compute);
        const std::string expected = c.expected;
        if (expected.rfind("ERROR:", 0) == 0)
            EXPECT_EQ(got.substr(0, expected.size()), expected) << c.what;
        else
            EXPECT_EQ(got, expected) << c.what;
    }
}

}  // namespace enginetest
