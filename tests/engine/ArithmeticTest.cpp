// NUMBER arithmetic is exact in decimal, as Oracle's.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using Arithmetic = OnTargets;

TEST_P(Arithmetic, DecimalOperators) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // a binary double would give 28
                       {"select trunc(0.29 * 100) from dual", "29"},
                       // truncation to centavos, then scaling
                       {"select trunc(12.349, 2) * 100 from dual", "1234"},
                       // 0.1 + 0.2 is exactly 0.3
                       {"select case when 0.1 + 0.2 = 0.3 then 'igual' end from dual", "igual"},
                       // subtraction keeps the exact decimal
                       {"select 1.1 - 1 from dual", ".1"},
                       // division gives the decimal quotient
                       {"select 0.3 / 0.1 from dual", "3"},
                       // a repeating quotient keeps its precision
                       {"select trunc(10 / 3, 4) from dual", "3.3333"},
                       // unary minus
                       {"select -(2.5) from dual", "-2.5"},
                       // text holding a number converts implicitly
                       {"select '5' + 1 from dual", "6"},
                       // NULL in arithmetic gives NULL
                       {"select nvl(1 + null, -1) from dual", "-1"},
                       // round is half away from zero, in decimal
                       {"select round(2.5), round(-2.5), round(1.005, 2) from dual", "3|-3|1.01"},
                       // round to tens
                       {"select round(1250, -2) from dual", "1300"},
                       // trunc toward zero, with and without places
                       {"select trunc(-1.99), trunc(15.79, 1), trunc(15.79, -1) from dual", "-1|15.7|10"},
                       // abs and mod
                       {"select abs(-3.5), mod(11, 4), mod(-11, 4) from dual", "3.5|3|-3"},
                       // mod by zero returns the dividend
                       {"select mod(5, 0) from dual", "5"},
                       // floor and ceil
                       {"select floor(-1.5), ceil(1.2) from dual", "-2|2"},
                       // the module's quantity pattern: a negative return quantity
                       {"select (2.5 * 10000) * (-1) from dual", "-25000"},
                   });
}

TEST_P(Arithmetic, AggregatesOverStoredDoubles) {
    EngineFixture f(GetParam());
    f.Setup("CREATE TABLE korax__v (valor NUMBER(15,2)); INSERT INTO korax__v VALUES (0.1), (0.2), (0.7), (NULL);");
    ExpectCases(f, {
                       // sum of doubles is exact decimal
                       {"select sum(valor) from korax.v", "1"},
                       // sum of no row is NULL
                       {"select nvl(sum(valor), -1) from korax.v where valor > 5", "-1"},
                       // max and min skip NULL
                       {"select max(valor), min(valor) from korax.v", ".7|.1"},
                       // avg in decimal, then rounded
                       {"select round(avg(valor), 4) from korax.v", ".3333"},
                       // count of a column skips NULL
                       {"select count(valor), count(*) from korax.v", "3|4"},
                       // decimal multiplication of a stored double
                       {"select sum(trunc(valor * 100)) from korax.v", "100"},
                   });
}

TEST_P(Arithmetic, DivisionByZeroFails) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // literal division by zero
                       {"select 1 / 0 from dual", "ERROR:ORA-01476: divisor is equal to zero"},
                       // zero from a computed divisor
                       {"select 5 / (2 - 2) from dual", "ERROR:ORA-01476: divisor is equal to zero"},
                       // NULL divisor is not an error
                       {"select nvl(5 / null, 0) from dual", "0"},
                   });
}

TEST_P(Arithmetic, NumberRange) {
    EngineFixture f(GetParam());
    ExpectCases(
        f, {
               // regression: round of 38 nines after the point overflowed the 128-bit coefficient
               {"select round('.99999999999999999999999999999999999999') from dual", "1"},
               {"select round(-.99999999999999999999999999999999999999, 5) from dual", "-1"},
               // regression: a literal past NUMBER's range became inf and then 0 or 1
               {"select 1e400 + 1 from dual", "ERROR:ORA-01426"},
               {"select to_char(1e400, '9999') from dual", "ERROR:ORA-01426"},
               // a result past the range
               {"select 1e125 * 100 from dual", "ERROR:ORA-01426"},
               {"select power10 from (select 9e125 + 9e125 power10 from dual)", "ERROR:ORA-01426"},
               // text past the range
               {"select to_number('1e126') from dual", "ERROR:ORA-01426"},
               {"select '-2e200' + 0 from dual", "ERROR:ORA-01426"},
               // regression: a 40-digit mantissa with an exponent overflowed on the way to an integer
               {"select to_number('1234567890123456789012345678901234567890e5') from dual", "1.2345678901234567E+44"},
               // a sum past the range fails inside the aggregate
               {"select sum(x) from (select 9e125 x from dual union all select 9e125 from dual)", "ERROR:ORA-01426"},
               // the edges that fit
               {"select to_char(to_number('9.9e125') / 1e125), to_char(to_number('1e-130') * 1e120 * 1e10) from dual",
                "9.9|1"},
               // a literal past the range is refused where it is written
               {"select 1e126 from dual", "ERROR:ORA-01426: numeric overflow: 1e126 (linha 1, coluna 8)"},
               // under 1E-130 a value becomes 0
               {"select to_number('1e-131') from dual", "0"},
           });
}

INSTANTIATE_TEST_SUITE_P(Targets, Arithmetic, AllTargets(), TargetName);

}  // namespace enginetest
