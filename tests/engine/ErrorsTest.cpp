// What the engine refuses, with Oracle's code, and where in the statement.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using Errors = OnTargets;

TEST_P(Errors, RefusedStatements) {
    EngineFixture f(GetParam());
    f.Setup("CREATE TABLE k__t (id NUMBER(5))");
    ExpectCases(f, {
        // a table that does not exist
        {"select * from korax.nada", "ERROR:ORA-00942: table or view does not exist: korax__nada"},
        // an unknown column
        {"select zz from k.t", "ERROR:ORA-00904"},
        // an unknown function names itself
        {"select foo(1) from dual", "ERROR:ORA-00904: \"FOO\": invalid identifier"},
        // an unknown package function
        {"select korax.nada(1) from dual", "ERROR:ORA-00904: \"KORAX\".\"NADA\": invalid identifier"},
        // a missing sequence
        {"select korax.sq_nada.nextval from dual", "ERROR:ORA-02289: sequence does not exist: KORAX.SQ_NADA"},
        // wrong argument count
        {"select substr('a') from dual", "ERROR:ORA-00909"},
        // missing FROM
        {"select 1", "ERROR:ORA-00923"},
        // trailing text, with its line and column
        {"select 1 from dual\nwhere 1 = 1 x", "ERROR:ORA-00933: SQL command not properly ended em 'x' (linha 2, coluna 13)"},
        // a semicolon ends no SQL statement
        {"select 1 from dual;", "ERROR:ORA-00911"},
        // missing right parenthesis
        {"select (1 from dual", "ERROR:ORA-00907"},
        // constructs outside the subset name themselves and their place
        {"select a.id from k.t a join k.t b on a.id = b.id", "ERROR:ORA-03001: unimplemented feature: junção ANSI (JOIN)"},
        {"with x as (select 1 from dual) select * from x", "ERROR:ORA-03001: unimplemented feature: a cláusula WITH"},
        {"select id from k.t connect by prior id = id", "ERROR:ORA-03001"},
        {"select rownum from dual", "ERROR:ORA-03001: unimplemented feature: ROWNUM fora"},
        {"select count(*) over (order by id rows between 1 preceding and current row) from k.t", "ERROR:ORA-03001"},
        // a window function without OVER
        {"select row_number() from dual", "ERROR:ORA-30484"},
        // AS before a table alias is not Oracle
        {"select 1 from dual as d", "ERROR:ORA-00933"},
        // an unknown statement
        {"merge into k.t", "ERROR:ORA-00900"},
        // UNION members of different widths
        {"select 1, 2 from dual union all select 1 from dual", "ERROR:ORA-01789"},
        // an unterminated string
        {"select 'abc from dual", "ERROR:ORA-00911"},
        // a name of more parts than schema.table.column
        {"select a.b.c.d from dual", "ERROR:ORA-00904: \"A\".\"B\".\"C\".\"D\": invalid identifier"},
        // an analytic function in WHERE
        {"select 1 from k.t where row_number() over (order by id) = 1", "ERROR:ORA-30483"},
        // a text that is not a number in arithmetic
        {"select 'abc' + 1 from dual", "ERROR:ORA-01722: invalid number: 'abc'"},
    });
}

TEST_P(Errors, NulByteInQuotedName) {
    EngineFixture f(GetParam());
    // a quoted name may hold any character but NUL (SQLite would read the statement only up to it)
    const char sql[] = "select 1 \"a\0b\" from dual";
    EXPECT_EQ(f.Run(std::string(sql, sizeof sql - 1)).substr(0, 15), "ERROR:ORA-00911");
    // a NUL byte inside a string literal is kept
    const char literal[] = "select length('a\0b') from dual";
    const std::string withNul(literal, sizeof literal - 1);
    ExpectAnswer(f, withNul, f.Run(withNul), "3");
}

INSTANTIATE_TEST_SUITE_P(Targets, Errors, AllTargets(), TargetName);

}  // namespace enginetest
