/*
 * Checks PrepareForPostgres as a pure text transformation, without a server. From one SQL string
 * it yields the rewritten statement, the marker names and whether rows are read through a cursor;
 * text it cannot scan to the end raises a DataError.
 */
#include <gtest/gtest.h>

#include "DataError.h"
#include "PgParameters.h"

using data::PrepareForPostgres;

TEST(PgParametersTest, MarkersBecomeNumberedPlaceholders) {
    struct Case {
        const char* why;
        const char* sql;
        const char* expectedSql;
        // Names in placeholder order: entry 0 belongs to $1. A repeated name keeps its first
        // spelling, so :Id and :ID give "Id".
        std::vector<std::string> expectedNames;
    };
    // Numbers follow first appearance and not the marker's own digits: in the first case :1 comes
    // second and becomes $2.
    const Case cases[] = {
        {"named and numbered",
         "select * from t where a = :codigo and b = :1",
         "select * from t where a = $1 and b = $2",
         {"codigo", "1"}},
        {"a name used twice, in another case, is one placeholder",
         "where a = :Id or b = :ID and c = :outro",
         "where a = $1 or b = $1 and c = $2",
         {"Id", "outro"}},
        {"inside a string literal",
         "select ':nao' || 'it''s :nao' from t where x = :sim",
         "select ':nao' || 'it''s :nao' from t where x = $1",
         {"sim"}},
        {"inside a quoted identifier", "select \"a:nao\" from t", "select \"a:nao\" from t", {}},
        {"inside comments",
         "select 1 -- :nao\nfrom t /* :nao */ where a=:sim",
         "select 1 -- :nao\nfrom t /* :nao */ where a=$1",
         {"sim"}},
        {"PostgreSQL's cast is no marker",
         "select :v::numeric(5,1), x::text from t",
         "select $1::numeric(5,1), x::text from t",
         {"v"}},
        {"no markers", "select 1", "select 1", {}},
    };
    for (const auto& c : cases) {
        const auto prepared = PrepareForPostgres(c.sql);
        EXPECT_EQ(prepared.sql, c.expectedSql) << c.why;
        EXPECT_EQ(prepared.names, c.expectedNames) << c.why;
    }
}

// The choice depends on the statement itself: leading comments and parentheses are skipped, and
// 'for update' inside a literal does not count as a lock.
TEST(PgParametersTest, QueriesWithoutRowLocksReadThroughACursor) {
    struct Case {
        const char* sql;
        bool cursor;
    };
    const Case cases[] = {
        {"select * from t", true},
        {"  -- leading comment\n(select 1) union (select 2)", true},
        {"WITH x AS (select 1) select * from x", true},
        {"values (1), (2)", true},
        {"select * from t for update nowait", false},
        {"select * from t for share", false},
        {"select * from t for no key update", false},
        {"select 'for update' from t", true},
        {"insert into t values (1)", false},
        {"update t set a = 1", false},
        {"begin", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PrepareForPostgres(c.sql).readsThroughCursor, c.cursor) << c.sql;
}

TEST(PgParametersTest, UnterminatedLiteralIsRefusedWithItsPlace) {
    try {
        PrepareForPostgres("select 1\nfrom t where a = 'abc");
        FAIL() << "an unterminated literal was accepted";
    } catch (const data::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("linha 2"), std::string::npos) << error.what();
    }
}
