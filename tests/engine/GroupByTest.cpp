// Grouped queries: what Oracle accepts, and what it refuses with ORA-00979 or
// ORA-00937 where SQLite would answer with an arbitrary row's value.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

using GroupBy = OnTargets;

TEST_P(GroupBy, ColumnsOutsideTheGroupingAreRefused) {
    EngineFixture f(GetParam());
    f.Setup("CREATE TABLE k__v (loja NUMBER(3), produto VARCHAR2(10), qtd NUMBER(10,2))");
    f.Setup("INSERT INTO k__v VALUES (1, 'A', 2), (1, 'B', 3), (2, 'A', 5)");
    ExpectCases(
        f, {
               // a grouped column with an aggregate
               {"select loja, sum(qtd) from k.v group by loja order by loja", "1|5;2|5"},
               // the same column qualified in one place only
               {"select v.loja, count(*) from k.v v group by loja order by 1", "1|2;2|1"},
               // an expression of the GROUP BY, used whole and inside another expression
               {"select loja * 10 + 1, count(*) from k.v group by loja * 10 order by 1", "11|2;21|1"},
               // constants, parameters and aggregates need no grouping
               {"select 'X', max(produto), count(distinct loja) from k.v", "X|B|2"},
               // an aggregate inside an analytic function, and a grouped column in its window
               {"select loja, sum(sum(qtd)) over () from k.v group by loja order by loja", "1|10;2|10"},
               // HAVING over aggregates and grouped columns
               {"select loja from k.v group by loja having sum(qtd) > 4 and loja > 1", "2"},
               // a correlated sub-query may use the grouped column
               {"select loja, (select count(*) from k.v w where w.loja = v.loja) from k.v v group by loja order by 1",
                "1|2;2|1"},
               // no aggregate and no GROUP BY: not a grouped query
               {"select produto from k.v where loja = 2", "A"},
               // a column outside the GROUP BY
               {"select loja, produto, sum(qtd) from k.v group by loja",
                "ERROR:ORA-00979: not a GROUP BY expression (linha 1, coluna 14)"},
               // ... also inside a function or an expression
               {"select loja, upper(produto) from k.v group by loja", "ERROR:ORA-00979"},
               {"select loja * qtd from k.v group by loja", "ERROR:ORA-00979"},
               // ... and in HAVING
               {"select loja from k.v group by loja having qtd > 1", "ERROR:ORA-00979"},
               // an aggregate beside a plain column, without GROUP BY
               {"select produto, count(*) from k.v", "ERROR:ORA-00937: not a single-group group function"},
               // a part of a grouped expression is not itself grouped
               {"select loja from k.v group by loja * 10", "ERROR:ORA-00979"},
               // regression: SQLite took a number in GROUP BY as a select-list position; Oracle groups by the constant
               {"select count(*) from k.v group by 1", "3"},
               {"select 5, count(*) from k.v group by -2, loja order by 2", "5|1;5|2"},
               {"select count(*) from k.v group by date '2024-01-01'", "3"},
               // an aggregate in GROUP BY
               {"select count(*) from k.v group by sum(qtd)", "ERROR:ORA-00934: group function is not allowed here"},
           });
}

INSTANTIATE_TEST_SUITE_P(Targets, GroupBy, AllTargets(), TargetName);

}  // namespace enginetest
