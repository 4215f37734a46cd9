// Sub-queries (scalar, correlated with ROWNUM = 1, EXISTS, IN), UNION ALL,
// grouping and window functions.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

namespace {

void CreateTables(EngineFixture& f) {
    f.Sqlite(
        "CREATE TABLE v__produto (seq NUMBER(5), codigo VARCHAR2(10));"
        "CREATE TABLE v__ean (seq NUMBER(5), codigo_ean VARCHAR2(14), padrao VARCHAR2(2));"
        "CREATE TABLE v__venda (cliente NUMBER(5), data DATE, valor NUMBER(15,2), rep NUMBER(5));"
        "INSERT INTO v__produto VALUES (1,'P1'),(2,'P2');"
        "INSERT INTO v__ean VALUES (1,'7891000000001','13'),(1,'7891000000002','13'),(2,'123','8');"
        "INSERT INTO v__venda VALUES (1,45350,10.10,7),(1,45352,5.05,8),(2,45351,30,9),(3,45351,0,9);");
}

}  // namespace

TEST(Subqueries, ScalarAndCorrelated) {
    EngineFixture f;
    CreateTables(f);
    ExpectCases(f, {
        // the bar-code rule: first EAN of standard 13/14, else the product code
        {"select p.codigo, nvl((select e.codigo_ean from v.ean e where e.seq = p.seq and e.padrao in ('13','14') "
         "and rownum = 1), p.codigo) from v.produto p order by 1",
         "P1|7891000000001;P2|P2"},
        // ROWNUM written the other way round and with <=
        {"select count(*) from (select 1 from v.ean where 1 = rownum)", "1"},
        {"select count(*) from (select 1 from v.ean where rownum <= 2)", "2"},
        // ROWNUM = 2 selects nothing, as in Oracle
        {"select count(*) from (select 1 from v.ean where rownum = 2)", "0"},
        // EXISTS and NOT EXISTS
        {"select p.codigo from v.produto p where exists (select 1 from v.ean e where e.seq = p.seq and e.padrao = '8')",
         "P2"},
        {"select count(*) from v.produto p where not exists (select 1 from v.ean e where e.seq = p.seq)", "0"},
        // IN with a sub-query
        {"select codigo from v.produto where seq in (select seq from v.ean where padrao = '13')", "P1"},
        // UNION ALL with ORDER BY on an alias
        {"select codigo c from v.produto union all select 'P0' from dual order by c", "P0;P1;P2"},
        // ORDER BY position, DESC, NULLs last by default and first in DESC
        {"select x from (select 1 x from dual union all select null from dual union all select 2 from dual) "
         "order by 1",
         "1;2;NULL"},
        {"select x from (select 1 x from dual union all select null from dual) order by x desc", "NULL;1"},
        // BETWEEN, IN list and searched CASE
        {"select case when 5 between 1 and 5 then 'a' end, case when 'V' in ('V','B') then 'b' end from dual", "a|b"},
    });
}

TEST(Subqueries, GroupingAndWindows) {
    EngineFixture f;
    CreateTables(f);
    ExpectCases(f, {
        // share of the total with sum(sum(x)) over ()
        {"select cliente, round((sum(valor) / sum(sum(valor)) over ()) * 100, 2) from v.venda "
         "group by cliente order by cliente",
         "1|33.55;2|66.45;3|0"},
        // latest row per partition with row_number
        {"select cliente, rep from (select cliente, rep, row_number() over (partition by cliente order by cliente, "
         "data desc) ultima from v.venda) where ultima = 1 order by cliente",
         "1|8;2|9;3|9"},
        // HAVING on an aggregate
        {"select cliente from v.venda group by cliente having sum(valor) > 20", "2"},
        // max over a concatenation
        {"select substr(max(rep || '-' || cliente), 1, 60) from v.venda", "9-3"},
        // a share over a zero total fails like Oracle
        {"select sum(valor) / sum(sum(valor)) over () from v.venda where cliente = 3 group by cliente",
         "ERROR:ORA-01476"},
    });
}

}  // namespace enginetest
