#pragma once

#include "Ast.h"

namespace engine {

// ROWNUM = 1, ROWNUM <= n and ROWNUM < n among the WHERE terms of a block
// become its row limit. Oracle numbers rows as WHERE accepts them, before
// grouping, aggregates, DISTINCT, analytic functions and ORDER BY: a block
// with any of those reads its rows through an inline view that holds the
// FROM, the WHERE and the limit, and projects the columns the rest of the
// block uses (which are then read from the view). A plain block keeps its
// limit as it is. ROWNUM anywhere else is refused as unsupported. Runs on a
// resolved statement.
void RewriteRownum(Statement& statement);

}  // namespace engine
