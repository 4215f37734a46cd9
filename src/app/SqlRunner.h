#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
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
// Statements are taken from `next` one at a time, as a script streams in,
// until it gives none; what `next` throws fails the run like a statement.
using StatementSource = std::function<std::optional<std::string>()>;
int RunStatements(data::Connection& connection, const StatementSource& next, std::ostream& out, std::ostream& err);

}  // namespace app
