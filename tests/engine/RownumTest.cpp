// ROWNUM numbers rows as WHERE accepts them, before grouping, aggregates,
// DISTINCT, analytic functions and ORDER BY, as Oracle numbers them.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using Rownum = OnTargets;

TEST_P(Rownum, RowsAreNumberedBeforeEverythingElse) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE k__t (id NUMBER(5), g VARCHAR2(1), v NUMBER(5));"
        "CREATE TABLE k__u (t_id NUMBER(5), w NUMBER(5));"
        "INSERT INTO k__t VALUES (1,'a',10),(2,'b',20),(3,'a',30),(4,'b',40),(5,'c',50);"
        "INSERT INTO k__u VALUES (1,1),(1,2),(3,3),(9,4);");
    ExpectCases(
        f, {
               // regression: an aggregate counted every row; Oracle counts the one row ROWNUM lets through
               {"select count(*) from k.t where rownum = 1", "1"},
               // regression: sum over every row; Oracle sums the first two
               {"select sum(v) from k.t where rownum <= 2", "30"},
               // regression: a cross join read in full before the limit
               {"select count(*) from k.t a, k.t b, k.t c, k.t d, k.t e where rownum < 10", "9"},
               // ROWNUM = 2 lets no row through, aggregated or not
               {"select count(*) from k.t where rownum = 2", "0"},
               // a limit past every row reads them all
               {"select count(*) from k.t where rownum <= 1e30", "5"},
               // DISTINCT over the first three rows
               {"select distinct g from k.t where rownum <= 3 order by g", "a;b"},
               // grouping the first three rows, with HAVING
               {"select g, count(*) from k.t where rownum <= 3 group by g order by g", "a|2;b|1"},
               {"select g from k.t where rownum <= 4 group by g having count(*) > 1 order by g", "a;b"},
               // ORDER BY sorts the rows ROWNUM chose, by column, alias or position
               {"select id from k.t where rownum <= 3 order by id desc", "3;2;1"},
               {"select id x from k.t where rownum <= 2 order by x desc", "2;1"},
               {"select v from k.t where rownum <= 2 order by 1 desc", "20;10"},
               {"select * from k.u where rownum <= 2 order by 2 desc", "1|2;1|1"},
               // an analytic function sees only the numbered rows
               {"select id, count(*) over () from k.t where rownum <= 2 order by id", "1|2;2|2"},
               // the rest of the WHERE applies before the numbering
               {"select sum(v) from k.t where g = 'b' and rownum <= 1", "20"},
               // a correlated sub-query in a limited, aggregated block
               {"select max((select count(*) from k.u u where u.t_id = t.id)) from k.t t where rownum <= 2", "2"},
               // a limited aggregate inside a correlated sub-query
               {"select t.id, (select count(*) from k.u u where u.t_id = t.id and rownum <= 1) from k.t t "
                "where t.id < 4 order by t.id",
                "1|1;2|0;3|1"},
               // a limited member of a UNION ALL
               {"select count(*) from k.t where rownum <= 2 union all select count(*) from k.u", "2;4"},
               // limited members of an ordered UNION ALL are sorted after their limits
               {"select id from k.t where rownum <= 2 union all select t_id from k.u where rownum <= 1 order by 1 desc",
                "2;1;1"},
               // with an outer join
               {"select count(*) from k.t t, k.u u where t.id = u.t_id(+) and rownum <= 3", "3"},
               // a plain block keeps its plain limit
               {"select id from k.t where rownum <= 2", "1;2"},
           });
}

INSTANTIATE_TEST_SUITE_P(Targets, Rownum, AllTargets(), TargetName);

}  // namespace enginetest
