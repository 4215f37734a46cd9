#pragma once

#include "Ast.h"

namespace engine {

// Oracle draws NEXTVAL and CURRVAL only where a value is made for a row it
// returns or stores: the select list of a top-level SELECT (or of the query
// of an INSERT) without DISTINCT, GROUP BY, ORDER BY or set operator, the
// VALUES of an INSERT, the SET of an UPDATE and the arguments of a routine
// call. Anywhere else (WHERE, GROUP BY, a sub-query...) is ORA-02287 at the
// sequence's position. Runs on a resolved statement.
void CheckSequencePlacement(Statement& statement);

}  // namespace engine
