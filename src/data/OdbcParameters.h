#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace data {

// A statement of the module's dialect made ready for an ODBC driver.
struct OdbcStatementText {
    // The text with each ":name" / ":1" marker replaced by "?"; literals,
    // quoted names, comments and PostgreSQL's "::type" casts are left as written.
    std::string sql;
    // The parameters by name, as first written; a name used twice (in any
    // letter case) is one parameter.
    std::vector<std::string> names;
    // For each "?" in order, its parameter in `names`: ODBC counts markers,
    // so a name written twice is bound twice.
    std::vector<std::size_t> markers;
};

// Finds the markers with the project's SQL lexer; raises DataError where the
// lexer refuses the text (an unterminated literal, with its line and column).
OdbcStatementText PrepareForOdbc(std::string_view sql);

}  // namespace data
