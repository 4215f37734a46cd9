#pragma once

#include "Ast.h"
#include "SchemaCatalog.h"

namespace engine {

// Marks each column reference that names a NUMBER column (of a table, or of
// an inline view whose column is one) as a number, so that the implicit
// conversions treat text compared with it as Oracle does: converted to a
// number, ORA-01722 when it is not one. Only NUMBER columns are marked: a
// text or DATE column compared with a value keeps SQLite's comparison, and
// with it the use of its indexes. Runs on a resolved statement.
void MarkNumberColumns(Statement& statement, SchemaCatalog& catalog);

}  // namespace engine
