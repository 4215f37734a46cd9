// Numbers and dates become text as Oracle writes them.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using ToChar = OnTargets;

TEST_P(ToChar, NumberToTextWithoutFormat) {
    EngineFixture f(GetParam());
    ExpectCases(
        f, {
               // no leading zero before the point
               {"select to_char(0.5), to_char(-0.5) from dual", ".5|-.5"},
               // whole numbers without decimals
               {"select to_char(1000), to_char(12.5) from dual", "1000|12.5"},
               // concatenation converts the same way
               {"select 'v=' || 0.25 from dual", "v=.25"},
               // a double read from a column converts through its shortest form
               {"select to_char(0.1 + 0.2) from dual", ".3"},
               // large numbers stay plain, without exponent
               {"select to_char(123456789012345), to_char(1e20) from dual", "123456789012345|100000000000000000000"},
           });
}

TEST_P(ToChar, NumberFormats) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // '09': a blank for the sign, two digits with leading zero
                       {"select '(' || to_char(1, '09') || ')' from dual", "( 01)"},
                       // negative value takes the sign position
                       {"select to_char(-1, '09') from dual", "-01"},
                       // too wide for the format
                       {"select to_char(123, '09') from dual", "###"},
                       // nines leave leading blanks
                       {"select '[' || to_char(5, '999') || ']' from dual", "[   5]"},
                       // zero with nines shows one zero
                       {"select '[' || to_char(0, '99') || ']' from dual", "[  0]"},
                       // decimals are rounded half away from zero
                       {"select to_char(2.345, '990.99') from dual", "   2.35"},
                       // below one with nines: no leading zero
                       {"select to_char(0.5, '99.9') from dual", "   .5"},
                       // group separators
                       {"select to_char(1234567, '9,999,999') from dual", " 1,234,567"},
                       // FM removes the padding
                       {"select to_char(7, 'FM00') from dual", "07"},
                       // regression: digits that end in zero keep their zeros (company 10, not 01)
                       {"select '(' || to_char(10, '09') || ')' from dual", "( 10)"},
                       {"select '[' || to_char(100, '999') || ']' from dual", "[ 100]"},
                       // regression: fewer decimals than the format pads with zeros, never shifts the digits
                       {"select '[' || to_char(1234.5, '9999990.00') || ']' from dual", "[    1234.50]"},
                       {"select to_char(12.5, '990.00') from dual", "  12.50"},
                       {"select to_char(1234.5, '990.00') from dual", "#######"},
                       // rounding to the model's decimals can carry into the integer part
                       {"select to_char(0.995, '0.99') from dual", " 1.00"},
                       // an invalid number format
                       {"select to_char(1, '9X') from dual", "ERROR:ORA-01821"},
                       // regression: a model beginning with a comma was accepted and formatted
                       {"select to_char(12, ',99') from dual", "ERROR:ORA-01481"},
                   });
}

TEST_P(ToChar, DateFormats) {
    EngineFixture f(GetParam());
    ExpectCases(
        f, {
               // the module's file-name date
               {"select to_char(date '2024-03-05', 'YYYYMMDD') from dual", "20240305"},
               // day first
               {"select to_char(date '2024-03-05', 'DDMMYYYY') from dual", "05032024"},
               // SYSDATE to the second, and seconds since midnight
               {"select to_char(sysdate, 'DDMMYYYYHH24MISS') || to_char(sysdate, 'SSSSS') from dual",
                "0503202414301552215"},
               // seconds since midnight keep five digits
               {"select to_char(to_date('2024-03-05 00:01:05', 'YYYY-MM-DD HH24:MI:SS'), 'SSSSS') from dual", "00065"},
               // full timestamp
               {"select to_char(sysdate, 'YYYY-MM-DD HH24:MI:SS') from dual", "2024-03-05 14:30:15"},
               // twelve-hour clock with meridian
               {"select to_char(sysdate, 'HH12:MI AM') from dual", "02:30 PM"},
               // quoted text in the model
               {"select to_char(date '2024-03-05', 'DD \"de\" MM') from dual", "05 de 03"},
               // regression: without a model a DATE became its day number (45356); it takes the session's date format
               {"select to_char(date '2024-03-05') from dual", "05/03/2024 00:00:00"},
               // regression: concatenation converts a DATE the same way, not as a day number
               {"select 'em ' || sysdate from dual", "em 05/03/2024 14:30:15"},
               // NULL date gives NULL
               {"select nvl(to_char(null, 'YYYYMMDD'), 'nulo') from dual", "nulo"},
               // unknown element
               {"select to_char(sysdate, 'QQ') from dual", "ERROR:ORA-01821"},
           });
}

INSTANTIATE_TEST_SUITE_P(Targets, ToChar, AllTargets(), TargetName);

}  // namespace enginetest
