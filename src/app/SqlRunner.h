#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Connection.h"

namespace app {

// Runs statements in order on `connection`, all in one transaction: committed
// when all ran, rolled back at the first failing statement. COMMIT and
// ROLLBACK [WORK] end the transaction so far and start the next. A query
// prints its column names on a header line, then one line per row, fields
// separated by "|", NULL as empty, numbers as Oracle shows them (.5). At the
// first failure writes its error to `err` (secrets masked; a database locked
// by another process says so, with the file) and returns 1; returns 0 when
// all ran.
int RunStatements(data::Connection& connection, const std::vector<std::string>& statements, std::ostream& out,
                  std::ostream& err);

}  // namespace app
