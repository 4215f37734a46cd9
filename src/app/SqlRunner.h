#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Connection.h"

namespace app {

// Runs statements in order on `connection`. A query prints its column names on
// a header line, then one line per row, fields separated by "|", NULL as
// empty. Stops at the first failing statement, writes its error to `err` and
// returns 1; returns 0 when all ran.
int RunStatements(data::Connection& connection, const std::vector<std::string>& statements, std::ostream& out,
                  std::ostream& err);

}  // namespace app
