// Sub-queries (scalar, correlated with ROWNUM = 1, EXISTS, IN), UNION ALL,
// grouping and window functions.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "Translator.h"

namespace enginetest {

namespace {

void CreateTables(EngineFixture& f) {
    f.Setup(
        "CREATE TABLE v__produto (seq NUMBER(5), codigo VARCHAR2(10));"
        "CREATE TABLE v__ean (seq NUMBER(5), codigo_ean VARCHAR2(14), padrao VARCHAR2(2));"
        "CREATE TABLE v__venda (cliente NUMBER(5), data DATE, valor NUMBER(15,2), rep NUMBER(5));"
        "INSERT INTO v__produto VALUES (1,'P1'),(2,'P2');"
        "INSERT INTO v__ean VALUES (1,'7891000000001','13'),(1,'7891000000002','13'),(2,'123','8');"
        "INSERT INTO v__venda VALUES (1,45350,10.10,7),(1,45352,5.05,8),(2,45351,30,9),(3,45351,0,9);");
}

// Tables named in these statements are never expanded with *.
class NoCatalog : public engine::SchemaCatalog {
public:
    std::vector<engine::CatalogColumn> Columns(const std::string&) override { return {}; }
};

}  // namespace

// The check for a second row costs a grouping per execution: a sub-query that
// cannot give two rows goes to SQLite as written.
TEST(SubqueryGuard, SingleRowCheckOnlyWhereTwoRowsCanCome) {
    struct Case {
        const char* sql;
        bool checked;
    };
    const Case cases[] = {
        // the bar-code shape: ROWNUM = 1 stays a plain LIMIT 1
        {"select nvl((select e.codigo_ean from v.ean e where e.seq = p.seq and rownum = 1), p.codigo) from v.produto p",
         false},
        // an aggregate without GROUP BY gives exactly one row
        {"select (select max(e.codigo_ean) from v.ean e where e.seq = p.seq) from v.produto p", false},
        // DUAL has one row
        {"select (select sysdate from dual) from v.produto p", false},
        // a correlated sub-query without ROWNUM may find two rows
        {"select (select e.codigo_ean from v.ean e where e.seq = p.seq) from v.produto p", true},
        // grouped, each group is a row
        {"select (select max(e.codigo_ean) from v.ean e group by e.padrao) from dual", true},
        // a UNION ALL of single rows is several rows
        {"select (select 'a' from dual union all select 'b' from dual) from dual", true},
    };
    const engine::RoutineRegistry registry;
    NoCatalog catalog;
    for (const auto& c : cases) {
        const std::string sql = engine::Translate(c.sql, registry, catalog).sql;
        EXPECT_EQ(sql.find("ORA_SINGLE_ROW") != std::string::npos, c.checked) << c.sql << "\n" << sql;
    }
}

using Subqueries = OnTargets;

TEST_P(Subqueries, ScalarAndCorrelated) {
    EngineFixture f(GetParam());
    CreateTables(f);
    ExpectCases(
        f,
        {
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
            {"select p.codigo from v.produto p where exists (select 1 from v.ean e where e.seq = p.seq and e.padrao = "
             "'8')",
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
            // a scalar sub-query with two rows fails like Oracle, correlated or not
            {"select (select e.codigo_ean from v.ean e where e.seq = 1) from dual", "ERROR:ORA-01427"},
            {"select p.codigo, (select e.codigo_ean from v.ean e where e.seq = p.seq) from v.produto p order by 1",
             "ERROR:ORA-01427"},
            // ... also in a WHERE comparison, as a UNION ALL, and when ROWNUM lets more than one row through
            {"select codigo from v.produto where seq = (select seq from v.ean where padrao = '13')", "ERROR:ORA-01427"},
            {"select (select 'a' from dual union all select 'b' from dual) from dual", "ERROR:ORA-01427"},
            {"select (select codigo_ean from v.ean where rownum <= 5) from dual", "ERROR:ORA-01427"},
            // one row gives its value, no row gives NULL
            {"select (select e.codigo_ean from v.ean e where e.seq = 2) from dual", "123"},
            {"select p.codigo, (select e.codigo_ean from v.ean e where e.seq = p.seq and e.codigo_ean like '%2') "
             "from v.produto p order by 1",
             "P1|7891000000002;P2|NULL"},
            {"select (select e.codigo_ean from v.ean e where e.seq = 3) from dual", "NULL"},
            // ROWNUM = 1 over many rows gives the first one
            {"select (select e.codigo_ean from v.ean e where rownum = 1) from dual", "7891000000001"},
            // an aggregate gives one row whatever it reads
            {"select (select count(*) from v.ean e where e.seq = 1) from dual", "2"},
            // the single value keeps its column's type: a DATE stays a date, text compares with a number as text
            {"select (select v.data from v.venda v where v.cliente = 2) from dual", "D:2024-02-29 00:00:00"},
            {"select count(*) from dual where 123 = (select e.codigo_ean from v.ean e where e.seq = 2)", "1"},
            // BETWEEN, IN list and searched CASE
            {"select case when 5 between 1 and 5 then 'a' end, case when 'V' in ('V','B') then 'b' end from dual",
             "a|b"},
        });
}

TEST_P(Subqueries, GroupingAndWindows) {
    EngineFixture f(GetParam());
    CreateTables(f);
    ExpectCases(
        f,
        {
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

INSTANTIATE_TEST_SUITE_P(Targets, Subqueries, AllTargets(), TargetName);

}  // namespace enginetest
