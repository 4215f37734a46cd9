// Text meeting a number is converted to a number, as Oracle does in
// comparisons and in DECODE.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using ImplicitConversion = OnTargets;

TEST_P(ImplicitConversion, TextComparedWithNumber) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // regression: text and number were compared as SQLite values and never equal
                       {"select count(*) from dual where '10' = 10", "1"},
                       // regression: text sorted above every number, so '5' < 40 was false
                       {"select count(*) from dual where '5' < 40", "1"},
                       // a text result of a function compares as a number
                       {"select count(*) from dual where substr('123', 1, 2) = 12", "1"},
                       // IN list of texts against a number
                       {"select count(*) from dual where 10 in ('10', '11')", "1"},
                       // BETWEEN bounds that are numbers
                       {"select count(*) from dual where '5' between 1 and 10", "1"},
                       // text that is no number fails
                       {"select count(*) from dual where 4 < 'xxx'", "ERROR:ORA-01722"},
                   });
}

TEST_P(ImplicitConversion, TextBindVariableComparedWithNumber) {
    EngineFixture f(GetParam());
    // regression: a bind variable holding text never equalled a number
    EXPECT_EQ(f.Run("select count(*) from dual where :p = 10", {{"p", data::Value::Text("10")}}), "1");
}

TEST_P(ImplicitConversion, DecodeUsesTypeOfFirstSearch) {
    EngineFixture f(GetParam());
    ExpectCases(f, {
                       // regression: a number never matched a text search; it becomes text
                       {"select decode(1, '1', 'um', 'outro') from dual", "um"},
                       // regression: a text never matched a number search; it becomes a number
                       {"select decode('01', 1, 'um', 'outro') from dual", "um"},
                       // later searches follow the first one's type
                       {"select decode(2, 1, 'um', '2', 'dois', 'outro') from dual", "dois"},
                       // NULL still matches NULL
                       {"select decode(null, 1, 'um', null, 'nulo') from dual", "nulo"},
                   });
    // regression: a bind variable holding text never matched a number search
    EXPECT_EQ(f.Run("select decode(:id, 0, 'todos', 'um') from dual", {{"id", data::Value::Text("0")}}), "todos");
}

TEST_P(ImplicitConversion, TextComparedWithNumberColumn) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE korax__cliente (codigo_cliente NUMBER(9), nome VARCHAR2(20), data_cadastro DATE);"
        "INSERT INTO korax__cliente VALUES (10, '10', 45000); INSERT INTO korax__cliente VALUES (7, 'abc', 45001);");
    ExpectCases(
        f,
        {
            // regression: text that is no number against a NUMBER column gave no rows; Oracle raises
            {"select * from korax.cliente where codigo_cliente = 'abc'", "ERROR:ORA-01722: invalid number"},
            {"select count(*) from korax.cliente c where 'abc' <> c.codigo_cliente", "ERROR:ORA-01722"},
            {"select count(*) from korax.cliente where codigo_cliente in ('10', 'x')", "ERROR:ORA-01722"},
            {"select count(*) from korax.cliente where codigo_cliente between 'a' and 'b'", "ERROR:ORA-01722"},
            {"update korax.cliente set nome = 'y' where codigo_cliente = 'z'", "ERROR:ORA-01722"},
            // a column of an inline view, and a correlated column of the outer query
            {"select count(*) from (select codigo_cliente c from korax.cliente) v where v.c = 'abc'",
             "ERROR:ORA-01722"},
            {"select count(*) from dual where exists (select 1 from korax.cliente where codigo_cliente = ' 1x')",
             "ERROR:ORA-01722"},
            // text that is a number still finds its row, blanks around it too
            {"select nome from korax.cliente where codigo_cliente = '10'", "10"},
            {"select nome from korax.cliente where codigo_cliente = ' 7 '", "abc"},
            {"select count(*) from korax.cliente where codigo_cliente in ('10', '7')", "2"},
            // a text column keeps comparing as text
            {"select codigo_cliente from korax.cliente where nome = 'abc'", "7"},
            // a name two tables share stays SQLite's to refuse
            {"select count(*) from korax.cliente a, korax.cliente b where codigo_cliente = 'abc'", "ERROR:ORA-00918"},
        });
    // a bind variable holding text that is no number
    EXPECT_EQ(f.Run("select count(*) from korax.cliente where codigo_cliente = :c", {{"c", data::Value::Text("1a")}})
                  .substr(0, 15),
              "ERROR:ORA-01722");
    EXPECT_EQ(f.Run("select count(*) from korax.cliente where codigo_cliente = :c", {{"c", data::Value::Text("10")}}),
              "1");
}
TEST_P(ImplicitConversion, TextColumnComparedWithNumber) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE korax__codigo (id NUMBER(3), codigo VARCHAR2(5), sigla CHAR(3), nome NVARCHAR2(10));"
        "INSERT INTO korax__codigo VALUES (1, '010', '5', 'dez'); INSERT INTO korax__codigo VALUES (2, '7', '020', "
        "'sete');");
    ExpectCases(f, {
                       // regression: the text column was compared as text, so '010' never equalled 10
                       {"select id from korax.codigo where codigo = 10", "1"},
                       {"select count(*) from korax.codigo where codigo in (7, 10)", "2"},
                       {"select count(*) from korax.codigo where codigo between 5 and 20", "2"},
                       {"select id from korax.codigo where 20 = sigla", "2"},
                       // a column of an inline view, and a scalar sub-query over a text column
                       {"select count(*) from (select codigo c from korax.codigo) v where v.c < 8", "1"},
                       {"select count(*) from dual where 10 = (select codigo from korax.codigo where id = 1)", "1"},
                       // DECODE takes its first search's type
                       {"select decode(codigo, 10, 'dez', 'outro') from korax.codigo order by id", "dez;outro"},
                       // a row whose text is no number fails, as in Oracle
                       {"select count(*) from korax.codigo where nome = 10", "ERROR:ORA-01722"},
                       // text against the text column stays a comparison of texts
                       {"select count(*) from korax.codigo where codigo = '10'", "0"},
                   });
    EXPECT_EQ(f.Run("select id from korax.codigo where codigo = :c", {{"c", data::Value::Text("010")}}), "1");
}
INSTANTIATE_TEST_SUITE_P(Targets, ImplicitConversion, AllTargets(), TargetName);

}  // namespace enginetest
