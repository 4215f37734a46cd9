#pragma once

#include "Ast.h"
#include "SchemaCatalog.h"

namespace engine {

// Replaces * and alias.* in every select list by the columns they stand for:
// a table's from the catalog, an inline view's from its own select list (the
// inner views are expanded first). A qualifier that names no FROM item is
// ORA-00904.
void ExpandStars(Statement& statement, SchemaCatalog& catalog);

}  // namespace engine
