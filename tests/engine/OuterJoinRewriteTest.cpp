// The (+) outer-join rewrite: each shape run against rows, and each shape
// Oracle refuses refused with Oracle's error.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "Translator.h"

namespace enginetest {

namespace {

void CreateTables(EngineFixture& f) {
    f.Setup(
        "CREATE TABLE t__a (id NUMBER(5), x VARCHAR2(10));"
        "CREATE TABLE t__b (id NUMBER(5), a_id NUMBER(5), y VARCHAR2(10));"
        "CREATE TABLE t__c (id NUMBER(5), b_id NUMBER(5), z VARCHAR2(10));"
        "INSERT INTO t__a VALUES (1,'a1'),(2,'a2'),(3,'a3');"
        "INSERT INTO t__b VALUES (10,1,'b1'),(11,1,'b1x'),(12,2,'b2');"
        "INSERT INTO t__c VALUES (100,10,'c10'),(101,12,'c12');");
}

// The statements below name their columns: no table is expanded with *.
class NoCatalog : public engine::SchemaCatalog {
public:
    std::vector<engine::CatalogColumn> Columns(const std::string&) override { return {}; }
};

}  // namespace

using OuterJoinRewrite = OnTargets;

TEST_P(OuterJoinRewrite, Shapes) {
    EngineFixture f(GetParam());
    CreateTables(f);
    ExpectCases(
        f,
        {
            // no mark: a plain inner join, left as it is
            {"select a.id, b.id from t.a a, t.b b where a.id = b.a_id order by 1, 2", "1|10;1|11;2|12"},
            // mark on the right: rows of a without b are kept
            {"select a.id, b.id from t.a a, t.b b where a.id = b.a_id(+) order by 1, 2", "1|10;1|11;2|12;3|NULL"},
            // mark written on the left side of the equality
            {"select a.id, b.id from t.a a, t.b b where b.a_id(+) = a.id order by 1, 2", "1|10;1|11;2|12;3|NULL"},
            // outer-joined table listed first
            {"select a.id, b.id from t.b b, t.a a where a.id = b.a_id(+) order by 1, 2", "1|10;1|11;2|12;3|NULL"},
            // a marked constant filter belongs to the join
            {"select a.id, b.id from t.a a, t.b b where a.id = b.a_id(+) and b.y(+) = 'b1' order by 1",
             "1|10;2|NULL;3|NULL"},
            // an unmarked filter on the outer table applies after the join
            {"select a.id, b.id from t.a a, t.b b where a.id = b.a_id(+) and b.y = 'b1'", "1|10"},
            // anti-join through IS NULL
            {"select a.id from t.a a, t.b b where a.id = b.a_id(+) and b.id is null", "3"},
            // chained outer joins
            {"select a.id, b.id, c.id from t.a a, t.b b, t.c c where a.id = b.a_id(+) and b.id = c.b_id(+) order by 1, "
             "2",
             "1|10|100;1|11|NULL;2|12|101;3|NULL|NULL"},
            // an inline view outer-joined
            {"select a.id, v.n from t.a a, (select a_id, count(*) n from t.b group by a_id) v "
             "where v.a_id(+) = a.id order by 1",
             "1|2;2|1;3|NULL"},
            // expression on the marked column's side
            {"select a.id, b.id from t.a a, t.b b where b.a_id(+) = a.id - 1 order by 1, 2", "1|NULL;2|10;2|11;3|12"},
            // the only table marked: an ordinary filter
            {"select a.id from t.a a where a.id(+) = 2", "2"},
            // the same outer table joined on two columns in two terms
            {"select a.id, b.id from t.a a, t.b b where b.a_id(+) = a.id and b.id(+) = 10 + a.id - 1 order by 1",
             "1|10;2|NULL;3|NULL"},
        });
}

TEST_P(OuterJoinRewrite, RefusedShapes) {
    EngineFixture f(GetParam());
    CreateTables(f);
    ExpectCases(f, {
                       // (+) under OR
                       {"select a.id from t.a a, t.b b where a.id = b.a_id(+) or a.id = 1", "ERROR:ORA-01719"},
                       // (+) inside IN
                       {"select a.id from t.a a, t.b b where b.a_id(+) in (1, 2)", "ERROR:ORA-01719"},
                       // two tables marked in one term
                       {"select a.id from t.a a, t.b b where a.id(+) = b.a_id(+)", "ERROR:ORA-01468"},
                       // tables outer-joined to each other
                       {"select a.id from t.a a, t.b b where a.id = b.a_id(+) and b.id = a.id(+)", "ERROR:ORA-01416"},
                       // outer join against a sub-query
                       {"select a.id from t.a a, t.b b where b.a_id(+) = (select max(id) from t.a)", "ERROR:ORA-01799"},
                       // a marked column without qualifier among several tables
                       {"select a.id from t.a a, t.b b where a.id = a_id(+)", "ERROR:ORA-03001"},
                       // (+) outside the WHERE clause
                       {"select b.id(+) from t.b b", "ERROR:ORA-30563"},
                       // a qualifier that names no table of the block
                       {"select a.id from t.a a where a.id = zz.id(+)", "ERROR:ORA-00904"},
                   });
}

// Oracle's ORDERED hint joins the FROM list in its written order, outer joins
// included, and changes no row.
TEST_P(OuterJoinRewrite, OrderedHint) {
    EngineFixture f(GetParam());
    CreateTables(f);
    ExpectCases(
        f, {
               {"select /*+ ORDERED */ a.id, b.id, c.id from t.c c, t.b b, t.a a "
                "where a.id = b.a_id(+) and b.id = c.b_id(+) order by 1, 2",
                "1|10|100;1|11|NULL;2|12|101;3|NULL|NULL"},
               {"select --+ ordered use_nl(b)\n a.id, b.id from t.b b, t.a a where a.id = b.a_id order by 1, 2",
                "1|10;1|11;2|12"},
               // a hint in a sub-query, and an ordinary comment where a hint could be
               {"select /* ORDERED */ count(*) from (select /*+ORDERED*/ a.id from t.b b, t.a a where a.id = b.a_id)",
                "3"},
           });
}

TEST(OrderedHint, JoinsInWrittenOrderOnSqlite) {
    struct Case {
        const char* sql;
        bool crossJoin;
    };
    const Case cases[] = {
        {"select /*+ ORDERED */ 1 from t.b b, t.a a where a.id = b.a_id", true},
        {"select /*+ leading(b) ORDERED */ 1 from t.b b, t.a a where a.id = b.a_id", true},
        {"select --+ ORDERED\n 1 from t.b b, t.a a where a.id = b.a_id", true},
        // not a hint: no '+', a hint not after SELECT, an unknown hint
        {"select /* ORDERED */ 1 from t.b b, t.a a where a.id = b.a_id", false},
        {"select 1 /*+ ORDERED */ from t.b b, t.a a where a.id = b.a_id", false},
        {"select /*+ ORDEREDX */ 1 from t.b b, t.a a where a.id = b.a_id", false},
    };
    const engine::RoutineRegistry registry;
    NoCatalog catalog;
    for (const auto& c : cases) {
        const std::string sql = engine::Translate(c.sql, registry, catalog).sql;
        EXPECT_EQ(sql.find("CROSS JOIN") != std::string::npos, c.crossJoin) << c.sql << "\n" << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, OuterJoinRewrite, AllTargets(), TargetName);

}  // namespace enginetest
