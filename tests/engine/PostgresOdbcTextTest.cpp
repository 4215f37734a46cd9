// The PostgreSQL printer's "$n" markers become the "?" an ODBC driver binds,
// each bound to its parameter, and nothing else of the text changes.
#include <gtest/gtest.h>

#include "DataError.h"
#include "PostgresOdbcText.h"

namespace {

struct Case {
    const char* why;
    const char* sql;
    // Marker $n stands for entry n - 1 of this list, so the two-digit case needs ten names before
    // $10 is valid.
    std::vector<std::string> names;
    const char* expected;
    // One zero-based index into names for each "?" in text order: "SELECT $2 WHERE x = $1" gives
    // {1, 0}, and a repeated $1 gives {0, 0}.
    std::vector<std::size_t> markers;
};

TEST(PostgresOdbcText, MarkersBecomeQuestionMarksBoundToTheirParameter) {
    const Case cases[] = {
        {"markers in order", "SELECT $1, $2", {"a", "b"}, "SELECT ?, ?", {0, 1}},
        {"a marker written twice is bound twice", "SELECT $1 + $1", {"a"}, "SELECT ? + ?", {0, 0}},
        {"markers out of order (the clock after the parameters)",
         "SELECT $2 WHERE x = $1",
         {"a", "neogrid_2"},
         "SELECT ? WHERE x = ?",
         {1, 0}},
        {"two digits", "SELECT $10, $1", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "SELECT ?, ?", {9, 0}},
        {"a cast right after a marker",
         "SELECT CAST($1 AS timestamp(0)), $2::numeric",
         {"a", "b"},
         "SELECT CAST(? AS timestamp(0)), ?::numeric",
         {0, 1}},
        {"'$1' in a literal is text", "SELECT '$1', $1, 'it''s $2'", {"a"}, "SELECT '$1', ?, 'it''s $2'", {0}},
        {"\"$1\" as a quoted name", "SELECT 1 AS \"$1\", $1", {"a"}, "SELECT 1 AS \"$1\", ?", {0}},
        {"'$' inside a name",
         "SELECT korax$admin, x$1 FROM t$2 WHERE a = $1",
         {"a"},
         "SELECT korax$admin, x$1 FROM t$2 WHERE a = ?",
         {0}},
        {"no markers", "SELECT 1", {}, "SELECT 1", {}},
    };
    for (const auto& c : cases) {
        data::PgStatementText text;
        text.sql = c.sql;
        text.names = c.names;
        const data::OdbcStatementText odbc = engine::OdbcTextOfServerText(text);
        EXPECT_EQ(odbc.sql, c.expected) << c.why;
        EXPECT_EQ(odbc.markers, c.markers) << c.why;
        // The names come back as given, even when a marker repeats or the order differs; only the
        // markers list carries the repetition and the order.
        EXPECT_EQ(odbc.names, c.names) << c.why;
    }
}

// The type list runs parallel to names. The blank second entry leaves $2 a bare "?", while both
// uses of $1 get the timestamp cast.
TEST(PostgresOdbcText, ATypedParameterIsCastAtEachOfItsMarkers) {
    data::PgStatementText text;
    text.sql = "SELECT $1 + 1, $2, $1 FROM t WHERE d < $3";
    text.names = {"data", "nome", "valor"};
    const data::OdbcStatementText odbc = engine::OdbcTextOfServerText(text, {"timestamp", "", "numeric"});
    EXPECT_EQ(odbc.sql, "SELECT CAST(? AS timestamp) + 1, ?, CAST(? AS timestamp) FROM t WHERE d < CAST(? AS numeric)");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(odbc.markers, (std::vector<std::size_t>{0, 1, 0, 2}));
}

TEST(PostgresOdbcText, AMarkerPastTheParametersIsRefused) {
    // With one name only $1 is valid: $2 is one past the end, $0 has no entry before the first,
    // and the twenty-digit number exceeds 64 bits, so it must be refused rather than wrap to a
    // valid index.
    for (const char* sql : {"SELECT $2", "SELECT $0", "SELECT $99999999999999999999"}) {
        data::PgStatementText text;
        text.sql = sql;
        text.names = {"a"};
        EXPECT_THROW(engine::OdbcTextOfServerText(text), data::DataError) << sql;
    }
}

}  // namespace
