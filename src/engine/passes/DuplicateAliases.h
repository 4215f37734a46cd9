#pragma once

#include "Ast.h"
#include "SchemaCatalog.h"

namespace engine {

// Oracle accepts two FROM items of one query under the same alias as long
// as each column named through it belongs to only one of them; PostgreSQL
// refuses the FROM. This pass gives every such item after the first an
// alias of its own (C, C__2, C__3...) and points each column reference
// ALIAS.COLUMN, in the query and the sub-queries inside it, at the item
// that has the column. A reference no item or several items answer is left
// as written, for the server to refuse.
void SeparateDuplicateAliases(Statement& statement, SchemaCatalog& catalog);

}  // namespace engine
