#pragma once

#include "Ast.h"
#include "SchemaCatalog.h"

namespace engine {

// Marks each column reference that names a NUMBER column as a number and
// each that names a VARCHAR2, NVARCHAR2 or CHAR column as text (of a table,
// or of an inline view whose column is one), so that the implicit
// conversions treat them as Oracle does: text compared with a NUMBER column
// is converted to a number, ORA-01722 when it is not one, and so is a text
// column compared with a number. Text compared with a text column, or with a
// bind variable, stays as it is, and with it the use of its indexes. A DATE
// column is not marked: a bind variable compared with it would go through
// TO_DATE, where the module binds dates as dates. Runs on a resolved
// statement.
void MarkColumnTypes(Statement& statement, SchemaCatalog& catalog);

}  // namespace engine
