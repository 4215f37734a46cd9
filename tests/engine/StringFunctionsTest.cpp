// Text functions count characters and keep Oracle's edge cases.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using StringFunctions = OnTargets;

TEST_P(StringFunctions, PadAndSubstr) {
    EngineFixture f(GetParam());
    ExpectCases(
        f, {
               // number in, zero pad given as a number
               {"select lpad(7, 2, 0) from dual", "07"},
               // longer values are cut to the width, keeping the left
               {"select lpad(123, 2, 0), rpad('abcdef', 3) from dual", "12|abc"},
               // default pad is a blank
               {"select '[' || rpad('ab', 4) || ']' from dual", "[ab  ]"},
               // multi-character pad repeats and is cut
               {"select lpad('x', 6, 'ab') from dual", "ababax"},
               // NULL in, NULL out; zero width is NULL
               {"select nvl(lpad(null, 3, '0'), 'n'), nvl(lpad('a', 0), 'n') from dual", "n|n"},
               // characters, not bytes
               {"select lpad('ção', 4, '*'), length('ção') from dual", "*ção|3"},
               // substr position 0 is 1
               {"select substr('abcdef', 0, 2) from dual", "ab"},
               // negative position counts from the end
               {"select substr('abcdef', -3, 2), substr('abcdef', -3) from dual", "de|def"},
               // substr over a number's text
               {"select substr(12345, 2, 3) from dual", "234"},
               // a fractional position or length counts truncated
               {"select substr('abcdef', 1.9, 2.7), substr('abcdef', 2.5) from dual", "ab|bcdef"},
               // past the end, or a length under 1, is NULL
               {"select nvl(substr('abc', 5, 2), 'n'), nvl(substr('abc', 4), 'n'), nvl(substr('abc', 1, 0.5), 'n') "
                "from dual",
                "n|n|n"},
               // the module's fixed-point pattern
               {"select substr(lpad(125000, 19, 0), 1, 15) || '.' || substr(lpad(125000, 19, 0), 16, 4) from dual",
                "000000000000012.5000"},
           });
}

TEST_P(StringFunctions, CaseTrimReplaceChr) {
    EngineFixture f(GetParam());
    ExpectCases(
        f,
        {
            // accented letters change case
            {"select upper('ação é'), lower('ÇÃO Ü') from dual", "AÇÃO É|ção ü"},
            // replace with and without replacement
            {"select replace('a;b:c', ';', ''), replace('a;b', ';') from dual", "ab:c|ab"},
            // replacing NULL search leaves the text
            {"select replace('abc', null, 'x') from dual", "abc"},
            // all replaced away is NULL; NULL text stays NULL
            {"select nvl(replace(';;', ';', ''), 'n'), nvl(replace(null, ';'), 'n') from dual", "n|n"},
            // a character code as the search, and a replacement longer than the search
            {"select replace('a;b', chr(59)), replace('a;b', ';', '--') from dual", "ab|a--b"},
            // trim both ends, and one side with a set
            {"select '[' || trim('  a b  ') || ']', ltrim('xxab', 'x'), rtrim('abyy', 'y') from dual", "[a b]|ab|ab"},
            // trim of a given character
            {"select trim(leading '0' from '0012') from dual", "12"},
            // chr of line feed and carriage return are removed by replace
            {"select replace(replace('a' || chr(10) || 'b' || chr(13), chr(10), ''), chr(13), '') from dual", "ab"},
            // LIKE tells case apart, with % and _
            {"select count(*) from dual where 'Abc' like 'a%'", "0"},
            {"select count(*) from dual where 'Abc' like 'A_c'", "1"},
            // NOT LIKE
            {"select count(*) from dual where 'Abc' not like '%z%'", "1"},
        });
}

TEST_P(StringFunctions, BytesThatStartNoCharacter) {
    EngineFixture f(GetParam());
    ExpectCases(
        f, {
               // regression: a pad made only of a continuation byte looped for ever; each stray byte is one character
               {"select length(rpad('x', 10, chr(128))), length(lpad('x', 4, chr(128) || chr(129))) from dual", "10|4"},
               // a cut sequence (lead byte without its continuation) counts as one character
               {"select length('a' || chr(195)), length(chr(226) || chr(130)) from dual", "2|2"},
               // a valid character followed by a stray continuation byte is two characters
               {"select length(chr(50083) || chr(128)) from dual", "2"},
               // substr and trim walk the same characters
               {"select length(substr(chr(128) || chr(128) || 'ab', 2, 2)), length(ltrim(chr(128) || 'a', chr(128))) "
                "from dual",
                "2|1"},
               // a lone byte keeps its value through upper and lower
               {"select length(upper(chr(233))), length(lower(chr(201) || 'A')) from dual", "1|2"},
           });
}

TEST_P(StringFunctions, TextPastTheLimit) {
    EngineFixture f(GetParam());
    ExpectCases(
        f,
        {
            // regression: replace built a gigabyte before it failed; it stops as the result passes 32,767 bytes
            {"select length(replace(lpad('a', 32767, 'a'), 'a', lpad('b', 32767, 'b'))) from dual",
             "ERROR:ORA-01489: result of string concatenation is too long"},
            {"select length(replace(lpad('a', 20000, 'a'), 'a', 'bb')) from dual", "ERROR:ORA-01489"},
            // concatenation too
            {"select length(lpad('a', 32767, 'a') || 'b') from dual", "ERROR:ORA-01489"},
            // up to the limit both work
            {"select length(replace(lpad('a', 16000, 'a'), 'a', 'bb')), length(lpad('a', 32766, 'a') || 'b') from dual",
             "32000|32767"},
        });
}

TEST_P(StringFunctions, AlternativeQuoting) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // the four bracket pairs close with their partner; quotes inside need no doubling
                       {"select q'[it's]', q'{a}b}', q'<[x]>', q'(o'k)' from dual", "it's|a}b|[x]|o'k"},
                       // any other character closes with itself, in either letter case, multibyte ones too
                       {"select Q'#a'b#', q'!x!', q'ça'bç' from dual", "a'b|x|a'b"},
                       // national strings: N'...' and nq'...'
                       {"select n'ação', NQ'[x']' from dual", "ação|x'"},
                       // text that only looks like the closing stays inside
                       {"select q'[a]b]' from dual", "a]b"},
                       // the text of a q-string keeps line ends and is an ordinary literal
                       {"select length(q'|a\nb|') || q'~;~' from dual", "3;"},
                       // an alternative quote left open, or with a blank for delimiter
                       {"select q'[abc' from dual", "ERROR:ORA-00911"},
                       {"select q' abc ' from dual", "ERROR:ORA-00911"},
                       // a name ending in q or n before a literal is still a name
                       {"select 1 q from dual where 'a' = 'a'", "1"},
                   });
}
INSTANTIATE_TEST_SUITE_P(Targets, StringFunctions, AllTargets(), TargetName);

}  // namespace enginetest
