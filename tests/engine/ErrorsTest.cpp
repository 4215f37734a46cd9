// What the engine refuses, with Oracle's code, and where in the statement.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using Errors = OnTargets;

TEST_P(Errors, RefusedStatements) {
    EngineFixture f(GetParam());
    f.Setup("CREATE TABLE k__t (id NUMBER(5))");
    ExpectCases(
        f,
        {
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
            {"select 1 from dual\nwhere 1 = 1 x",
             "ERROR:ORA-00933: SQL command not properly ended em 'x' (linha 2, coluna 13)"},
            // a semicolon ends no SQL statement
            {"select 1 from dual;", "ERROR:ORA-00911"},
            // missing right parenthesis
            {"select (1 from dual", "ERROR:ORA-00907"},
            // constructs outside the subset name themselves and their place
            {"select a.id from k.t a join k.t b on a.id = b.id",
             "ERROR:ORA-03001: unimplemented feature: junção ANSI (JOIN)"},
            {"with x as (select 1 from dual) select * from x",
             "ERROR:ORA-03001: unimplemented feature: a cláusula WITH"},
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

TEST_P(Errors, WhatIsNoConditionWhereOracleWantsOne) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE korax__nota (codigo_empresa NUMBER(3), numero NUMBER(9));"
        "CREATE TABLE korax__item (codigo_empresa NUMBER(3), numero NUMBER(9));"
        "INSERT INTO korax__nota VALUES (1, 10); INSERT INTO korax__item VALUES (1, 10);"
        "INSERT INTO korax__item VALUES (2, 20);");
    ExpectCases(
        f,
        {
            // regression: a number as the whole WHERE ran and gave the row
            {"select 1 x from dual where 1", "ERROR:ORA-00920: invalid relational operator em fim do comando"},
            // regression: a statement cut short after a column joined the tables unfiltered
            {"select count(*) from korax.nota n, korax.item i where n.codigo_empresa",
             "ERROR:ORA-00920: invalid relational operator em fim do comando (linha 1, coluna 71)"},
            // the same in HAVING, in a searched CASE WHEN and in the WHERE of UPDATE and DELETE
            {"select count(*) from korax.item group by codigo_empresa having count(*)", "ERROR:ORA-00920"},
            {"select case when numero then 1 end from korax.item",
             "ERROR:ORA-00920: invalid relational operator em 'then'"},
            {"update korax.item set numero = 1 where codigo_empresa", "ERROR:ORA-00920"},
            {"delete from korax.item where numero + 1", "ERROR:ORA-00920"},
            // each term of AND and OR, and what NOT negates, must be a condition
            {"select 1 from dual where 1 = 1 and 2", "ERROR:ORA-00920"},
            {"select 1 from dual where 2 and 1 = 1", "ERROR:ORA-00920: invalid relational operator em 'and'"},
            {"select 1 from dual where 1 = 0 or 'x'", "ERROR:ORA-00920"},
            {"select 1 from dual where not 1", "ERROR:ORA-00920"},
            {"select 1 from dual where (select 1 from dual)", "ERROR:ORA-00920"},
            // every kind of condition is still taken, parenthesized or negated
            {"select count(*) from korax.item i where (i.numero = 10 or i.numero in (20)) and not (i.numero is null) "
             "and i.numero between 1 and 99 and exists (select 1 from dual) and 'a' like 'a%'",
             "2"},
            // a simple CASE compares values: its WHEN is no condition
            {"select case numero when 10 then 'dez' else 'outro' end from korax.item where codigo_empresa = 1", "dez"},
            // the join of the module's statements, written whole
            {"select count(*) from korax.nota n, korax.item i where n.codigo_empresa = i.codigo_empresa", "1"},
        });
}

TEST_P(Errors, PastOracleLimits) {
    EngineFixture f(GetParam());
    f.Setup("CREATE TABLE k__t (id NUMBER(5))");
    std::string columns1000 = "1";
    for (int i = 1; i < 1000; ++i) columns1000 += ",1";
    const std::string longText(1000001, 'x');
    ExpectCases(
        f, {
               // 1,000 columns are Oracle's limit: one more is refused where it starts
               {("select count(*) from (select " + columns1000 + " from dual)").c_str(), "1"},
               {("select " + columns1000 + ",2 from dual").c_str(),
                "ERROR:ORA-01792: maximum number of columns in a table or view is 1000 em '2' (linha 1, coluna 2008)"},
               {("insert into k.t values (" + columns1000 + ",1)").c_str(), "ERROR:ORA-01792"},
               // regression: columns that * stands for were never counted
               {("select * from (select " + columns1000 + " from dual), dual").c_str(), "ERROR:ORA-01792"},
               // a statement longer than the engine reads is refused before it is read
               {("select '" + longText + "' from dual").c_str(),
                "ERROR:ORA-24373: invalid length specified for statement: comando de 1000020 bytes"},
               // SQLite's own refusals in Oracle's words
               {"select 1 from dual order by 2", "ERROR:ORA-01785: ORDER BY item must be the number of a SELECT-list"},
               {"select id from k.t order by 0", "ERROR:ORA-01785"},
           });
}
INSTANTIATE_TEST_SUITE_P(Targets, Errors, AllTargets(), TargetName);

}  // namespace enginetest
