#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace data {

// A statement of the module's dialect made ready for PostgreSQL.
struct PgStatementText {
    // The text with each ":name" / ":1" marker replaced by "$n"; literals,
    // quoted names, comments and "::type" casts are left as written.
    std::string sql;
    // The name of "$n" at [n-1], as first written. A name used twice (in
    // any letter case) is one parameter.
    std::vector<std::string> names;
    // A query (SELECT, WITH, VALUES) that a cursor can read in batches;
    // queries that lock rows (FOR UPDATE / FOR SHARE) run whole instead.
    bool readsThroughCursor = false;
};

// Finds the markers with the project's SQL lexer; raises DataError where the
// lexer refuses the text (an unterminated literal, with its line and column).
PgStatementText PrepareForPostgres(std::string_view sql);

}  // namespace data
