// INSERT and UPDATE store each value as its column's type, as Oracle
// converts it, and refuse what does not fit, naming the column.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using ColumnTypes = OnTargets;

TEST_P(ColumnTypes, ValuesAreConvertedToTheirColumns) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE k__t (id NUMBER(10), sigla VARCHAR2(4), qtd NUMBER(4), valor NUMBER(15,2), "
        "data DATE, nome NVARCHAR2(3), livre NUMBER, texto CLOB, obs VARCHAR2(30))");
    ExpectCases(
        f, {
               // regression: text that is no number went into a NUMBER key, and sums failed later
               {"insert into k.t (id) values ('abc')", "ERROR:ORA-01722: invalid number: 'abc'"},
               // regression: 24 characters went into VARCHAR2(4)
               {"insert into k.t (id, sigla) values (1, 'abcdefghijklmnopqrstuvwx')",
                "ERROR:ORA-12899: value too large for column \"K\".\"T\".\"SIGLA\" (actual: 24, maximum: 4)"},
               // regression: 123456789 went into NUMBER(4)
               {"insert into k.t (id, qtd) values (1, 123456789)",
                "ERROR:ORA-01438: value larger than specified precision allowed for this column: \"K\".\"T\".\"QTD\""},
               // a value that rounds past the precision
               {"insert into k.t (id, qtd) values (1, 9999.5)", "ERROR:ORA-01438"},
               // text holding a number becomes the number; NUMBER(p,s) rounds to its scale
               {"insert into k.t (id, qtd, valor) values ('7', ' 12 ', 10.005)", ""},
               {"select id + 1, qtd, valor from k.t where id = 7", "8|12|10.01"},
               // a number stored in a text column becomes its text, and is measured as text
               {"insert into k.t (id, sigla) values (8, 1234)", ""},
               {"insert into k.t (id, sigla) values (9, 12345)", "ERROR:ORA-12899"},
               // VARCHAR2 counts bytes, NVARCHAR2 characters
               {"insert into k.t (id, sigla) values (10, 'ação')",
                "ERROR:ORA-12899: value too large for column \"K\".\"T\".\"SIGLA\" (actual: 6, maximum: 4)"},
               {"insert into k.t (id, nome) values (10, 'ção')", ""},
               {"insert into k.t (id, nome) values (11, 'ções')", "ERROR:ORA-12899"},
               // text into a DATE column is read in the session's format; a bad one is refused
               {"insert into k.t (id, data) values (12, '05/03/2024 10:00:00')", ""},
               {"select to_char(data, 'YYYY-MM-DD HH24:MI') from k.t where id = 12", "2024-03-05 10:00"},
               {"insert into k.t (id, data) values (13, 'ontem')", "ERROR:ORA-01858"},
               {"insert into k.t (id, data) values (13, '05/13/2024')", "ERROR:ORA-01843"},
               // a DATE stored in a text column becomes text in the session's format
               {"update k.t set obs = sysdate, nome = null where id = 12", ""},
               {"select obs from k.t where id = 12", "05/03/2024 14:30:15"},
               // UPDATE converts and checks the same way
               {"update k.t set qtd = '5' where id = 7", ""},
               {"update k.t set qtd = qtd * 10000 where id = 7", "ERROR:ORA-01438"},
               {"update k.t set valor = 'x' where id = 7", "ERROR:ORA-01722"},
               // INSERT ... SELECT converts what the query gives
               {"insert into k.t (id, sigla) select 20, 'abcde' from dual", "ERROR:ORA-12899"},
               {"insert into k.t (id, valor) select 21, '3.14159' from dual", ""},
               {"select valor from k.t where id = 21", "3.14"},
               // NULL and '' stay NULL; a NUMBER without precision and a CLOB take what they get
               {"insert into k.t (id, sigla, livre, texto) values (22, '', 1234567.891, 'um texto longo')", ""},
               {"select nvl(sigla, 'n'), livre, texto from k.t where id = 22", "n|1234567.891|um texto longo"},
               // without a column list, the table's columns in order
               {"insert into k.t values (23, 'ab', 1, 1, null, 'x', 1, 'c', null)", ""},
               {"insert into k.t values (24, 'abcdef', 1, 1, null, 'x', 1, 'c', null)", "ERROR:ORA-12899"},
               // a quoted column name finds its column as SQLite finds it
               {"insert into k.t (\"ID\", \"QTD\") values (25, '99')", ""},
               // a column the table lacks, and a count of values that does not match
               {"insert into k.t (id, nada) values (1, 2)", "ERROR:ORA-00904: \"NADA\": invalid identifier"},
               {"insert into k.t (id) values (1, 2)", "ERROR:ORA-00913"},
               {"insert into k.t (id, qtd) values (1)", "ERROR:ORA-00947"},
               // nothing refused was stored
               {"select count(*) from k.t", "8"},
           });
}

INSTANTIATE_TEST_SUITE_P(Targets, ColumnTypes, AllTargets(), TargetName);

}  // namespace enginetest
