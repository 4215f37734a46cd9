#pragma once

#include "Ast.h"
#include "SchemaCatalog.h"

namespace engine {

// INSERT and UPDATE store each value as its column's type, as Oracle
// converts it: every value written to a NUMBER, text or DATE column goes
// through the engine's ORA_STORE_* function for that type, which converts
// it (ORA-01722, ORA-01858...), rounds NUMBER(p,s) to its scale and refuses
// what does not fit (ORA-01438, ORA-12899), naming the column. A column the
// table does not have is ORA-00904; more or fewer values than columns are
// ORA-00913 and ORA-00947.
void ConvertToColumnTypes(Statement& statement, SchemaCatalog& catalog);

}  // namespace engine
