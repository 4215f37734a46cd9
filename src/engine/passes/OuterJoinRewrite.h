#pragma once

#include "Ast.h"

namespace engine {

// Removes Oracle's (+) outer-join marks from every query block of the
// statement: every WHERE term
// whose columns of one table T carry (+) becomes part of "LEFT JOIN T ON ...",
// T moving after the tables it is joined to; terms without marks stay in
// WHERE. A block without marks is left exactly as it was. Shapes Oracle
// refuses are refused with Oracle's error: (+) under OR or IN (ORA-01719), on
// two tables in one term (ORA-01468), tables outer-joined to each other
// (ORA-01416), against a sub-query (ORA-01799). A mark on a column without a
// table qualifier in a block of several tables is refused as unsupported.
void RewriteOuterJoins(Statement& statement);

}  // namespace engine
