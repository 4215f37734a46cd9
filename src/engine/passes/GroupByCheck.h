#pragma once

#include "Ast.h"

namespace engine {

// Oracle's rule for grouped query blocks (a GROUP BY, or an aggregate in the
// select list or HAVING): every column the select list and HAVING use outside
// an aggregate must stand inside an expression of the GROUP BY. SQLite would
// pick an arbitrary row's value instead; here the block is refused with
// ORA-00979 (with GROUP BY) or ORA-00937 (aggregates without it), at the
// column's position. Runs on every block of a resolved statement. Columns of
// enclosing queries and sub-queries are left alone.
void CheckGroupBy(Statement& statement);

}  // namespace engine
