// DATE values: days since 1899-12-30, with Oracle's date functions.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using Dates = OnTargets;

TEST_P(Dates, ArithmeticAndFunctions) {
    EngineFixture f(GetParam());
    ExpectCases(f,
                {
                    // SYSDATE is a DATE with the time of day
                    {"select sysdate from dual", "D:2024-03-05 14:30:15"},
                    // trunc(date) is midnight
                    {"select trunc(sysdate) from dual", "D:2024-03-05 00:00:00"},
                    // a day before
                    {"select to_char(date '2024-03-01' - 1, 'YYYYMMDD') from dual", "20240229"},
                    // difference of dates in days
                    {"select date '2024-03-05' - date '2024-02-05' from dual", "29"},
                    // add_months keeps the day
                    {"select to_char(add_months(date '2024-03-15', -3), 'YYYYMMDD') from dual", "20231215"},
                    // add_months from a last day gives the last day
                    {"select to_char(add_months(date '2024-02-29', 1), 'YYYYMMDD') from dual", "20240331"},
                    // add_months to a shorter month
                    {"select to_char(add_months(date '2024-01-31', 1), 'YYYYMMDD') from dual", "20240229"},
                    // add_months keeps the time of day
                    {"select to_char(add_months(sysdate, 1), 'HH24:MI') from dual", "14:30"},
                    // last_day
                    {"select to_char(last_day(date '2023-02-10'), 'YYYYMMDD') from dual", "20230228"},
                    // trunc to the month
                    {"select to_char(trunc(date '2024-03-15', 'MM'), 'YYYYMMDD') from dual", "20240301"},
                    // regression: round(date) gave a number; it is the nearest day, as a DATE
                    {"select round(to_date('2024-03-05 13:00:00', 'YYYY-MM-DD HH24:MI:SS')) from dual",
                     "D:2024-03-06 00:00:00"},
                    {"select round(to_date('2024-03-05 11:00:00', 'YYYY-MM-DD HH24:MI:SS')) from dual",
                     "D:2024-03-05 00:00:00"},
                    // regression: round with a date format failed as an invalid number; a month rounds up from the 16th
                    {"select round(date '2024-03-16', 'MM'), round(date '2024-03-15', 'MM') from dual",
                     "D:2024-04-01 00:00:00|D:2024-03-01 00:00:00"},
                    // a year rounds up from the 1st of July
                    {"select round(date '2024-07-01', 'YYYY'), round(date '2024-06-30', 'YEAR') from dual",
                     "D:2025-01-01 00:00:00|D:2024-01-01 00:00:00"},
                    // to_date with a two-digit RR year
                    {"select to_char(to_date('05/03/24', 'DD/MM/RR'), 'YYYY') from dual", "2024"},
                    // to_date rejects an impossible day
                    {"select to_date('31/02/2024', 'DD/MM/YYYY') from dual", "ERROR:ORA-01847"},
                    // to_date rejects text after the model
                    {"select to_date('05/03/2024 x', 'DD/MM/YYYY') from dual", "ERROR:ORA-01830"},
                    // to_date rejects a bad month
                    {"select to_date('05/13/2024', 'DD/MM/YYYY') from dual", "ERROR:ORA-01843"},
                });
}

TEST_P(Dates, BetweenAtMidnightBounds) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE korax__nf (id NUMBER(5), data_emissao DATE);"
        "INSERT INTO korax__nf VALUES (1, 45350.0), (2, 45356.0), (3, 45356.5), (4, 45349.99);");
    // 45350 = 2024-02-28, 45356 = 2024-03-05; a time after midnight on the last day falls outside
    EXPECT_EQ(f.Run("select id from korax.nf where data_emissao between :ini and :fim order by id",
                    {{"ini", data::Value::Date(45350.0)}, {"fim", data::Value::Date(45356.0)}}),
              "1;2");
    // a DATE column reads back as a date
    EXPECT_EQ(f.Run("select data_emissao from korax.nf where id = 3"), "D:2024-03-05 12:00:00");
}

TEST_P(Dates, OutsideOracleRange) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // regression: days far past year 9999 overflowed the calendar's integers
                       {"select last_day(1e19) from dual", "ERROR:ORA-01841"},
                       {"select to_char(1e100, 'DD/MM/YYYY') from dual", "ERROR:ORA-01841"},
                       {"select trunc(1e100, 'MM') from dual", "ERROR:ORA-01841"},
                       {"select round(-1e100, 'YYYY') from dual", "ERROR:ORA-01841"},
                       // regression: a month count near the 64-bit limit overflowed
                       {"select add_months(sysdate, 9223372036854775807) from dual", "ERROR:ORA-01841"},
                       {"select add_months(sysdate, -9223372036854775807) from dual", "ERROR:ORA-01841"},
                       // add_months landing past 9999 or before -4712
                       {"select add_months(date '9999-12-01', 1) from dual", "ERROR:ORA-01841"},
                       {"select add_months(date '2024-01-31', -12 * 6737) from dual", "ERROR:ORA-01841"},
                       // the last month and the last day still work
                       {"select to_char(add_months(date '9999-11-30', 1), 'YYYYMMDD') from dual", "99991231"},
                       {"select to_char(last_day(date '9999-12-01'), 'YYYYMMDD') from dual", "99991231"},
                       // a date arithmetic result past the range fails when it is used as a date
                       {"select to_char(date '9999-12-31' + 1, 'YYYY') from dual", "ERROR:ORA-01841"},
                       // to_date of a number past the range
                       {"select to_date(1e15) from dual", "ERROR:ORA-01841"},
                       // a shift of days past every date, either way
                       {"select to_char(date '2000-01-01' + 1e19, 'YYYY') from dual", "ERROR:ORA-01841"},
                       {"select to_char(date '2000-01-01' - 1e19, 'YYYY') from dual", "ERROR:ORA-01841"},
                   });
}

TEST_P(Dates, NumberWhereADateIsExpected) {
    EngineFixture f(GetParam());
    ExpectCases(
        f,
        {
            // a number is the engine's day count: days since 1899-12-30, the time of day as the fraction
            {"select last_day(45000), to_date(45000), to_date(45000, 'YYYY'), add_months(45000, 1) from dual",
             "D:2023-03-31 00:00:00|D:2023-03-15 00:00:00|D:2023-03-15 00:00:00|D:2023-04-15 00:00:00"},
            {"select to_char(45000.75, 'DD/MM/YYYY HH24:MI') from dual", "15/03/2023 18:00"},
            // before day 0 the fraction still counts forward from the day
            {"select to_char(-1.25, 'DD/MM/YYYY HH24:MI') from dual", "29/12/1899 06:00"},
            // TRUNC and ROUND of a number with a date model give a day count
            {"select trunc(45000.7, 'MM'), round(45000.7, 'YYYY'), trunc(45000.75, 'HH'), trunc(-1.75, 'MI') from dual",
             "44986|44927|45000.75|-1.75"},
            // a model that is a number still gives places, and a number model still formats a number
            {"select trunc(1.55, '1'), round(1.55, ' 1 '), to_char(45000, '09') from dual", "1.5|1.6|###"},
        });
}

TEST_P(Dates, YearZeroIsRefused) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // there is no year 0 between 1 BC and AD 1: Oracle refuses it in a literal and in TO_DATE
                       {"select date '0000-01-01' from dual", "ERROR:ORA-01841"},
                       {"select to_date('0000-06-30', 'YYYY-MM-DD') from dual", "ERROR:ORA-01841"},
                       // the first year of the era is taken
                       {"select to_char(date '0001-01-01', 'YYYY-MM-DD') from dual", "0001-01-01"},
                   });
}
INSTANTIATE_TEST_SUITE_P(Targets, Dates, AllTargets(), TargetName);

}  // namespace enginetest
