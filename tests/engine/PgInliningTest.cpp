// The engine's functions cost the server no call per row in the module's
// kinds of expression: what has a native expression is printed as one, and
// the rest are SQL functions the planner inlines (it may still call one once
// as it plans, to fold a constant). The server's own function statistics
// (track_functions) count every call that did happen.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

namespace {

struct InliningCase {
    const char* what;
    const char* expression;  // over korax.t: d DATE, a and b VARCHAR2, n NUMBER
    const char* expected;
};

}  // namespace

TEST(PgInlining, TheModulesKindsOfExpressionCallNoEngineFunctionRowByRow) {
    constexpr int kRows = 50;
    EngineFixture f(Reach::PostgresLibpq);
    f.Setup(
        "CREATE TABLE korax__t (d DATE, a VARCHAR2(20), b VARCHAR2(20), n NUMBER);"
        "INSERT INTO korax__t SELECT 45000.5, 'a;b', 'c:d', 7 FROM generate_series(1, " +
        std::to_string(kRows) +
        ");"
        "DO $$BEGIN EXECUTE format('ALTER DATABASE %I SET track_functions = ''all''', current_database()); END$$");
    const std::vector<InliningCase> cases = {
        // the files' dates: the server's to_char is STABLE, and so must be its caller
        {"date with a model", "to_char(d, 'YYYYMMDD')", "20230315"},
        {"seconds of the day", "to_char(d, 'SSSSS')", "43200"},
        {"date in the session's format", "to_char(d)", "15/03/2023 12:00:00"},
        // a position and a length written in the statement: the server's substr
        {"substr of a concatenation", "substr(n || '-' || a, 1, 4)", "7-a;"},
        {"substr from position 0, fraction truncated", "substr(a, 0, 2.9)", "a;"},
        {"substr past the end is NULL", "nvl(substr(a, 9, 2), 'vazio')", "vazio"},
        {"substr to the end", "substr(b, 2)", ":d"},
        // a constant text replaced by one no longer: the server's replace
        {"replace chain of the client files", "replace(replace(replace(a || b, ';', ''), ':', ''), chr(100), '')",
         "abc"},
        {"replace to nothing is NULL", "nvl(replace(';', ';'), 'vazio')", "vazio"},
    };
    for (const InliningCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A session of its own: the server counts a session's calls until it sends them on.
        f.Reopen();
        f.Session().BeginTransaction();
        EXPECT_EQ(f.Run(std::string("select distinct ") + c.expression + " from korax.t"), c.expected);
        // Counted in the transaction that made the calls: none once per row.
        EXPECT_EQ(f.Run("select nvl(max(funcname || ': ' || calls), 'nenhuma') from "
                        "pg_catalog.pg_stat_xact_user_functions where schemaname = 'neogrid_oracle' and calls >= " +
                        std::to_string(kRows)),
                  "nenhuma");
        f.Session().Rollback();
    }
}

}  // namespace enginetest
