#pragma once

#include "Ast.h"

namespace engine {

// A scalar sub-query gives one value: SQLite answers with the first row where
// Oracle raises ORA-01427 for a second one. A sub-query that may give more
// than one row is read through a one-group aggregate over its first two
// rows: the bare column keeps the value, its declared type and its affinity,
// and ORA_SINGLE_ROW fails on a count of two; no row stays no row (NULL).
// Sub-queries that cannot give two rows (ROWNUM = 1, an aggregate without
// GROUP BY, DUAL alone) are left as they are: the check costs a grouping per
// execution. Runs last, on a resolved statement.
void GuardScalarSubqueries(Statement& statement);

}  // namespace engine
