#pragma once

#include "Dialect.h"
#include "PostgresNaming.h"

namespace engine {

// PostgreSQL: names as PostgresNaming.h folds them, Oracle's operators and
// functions as the function table's PostgreSQL column says (the engine's own
// in the schema neogrid_oracle), '' as NULL, DATE values as timestamp(0),
// SYSDATE as a parameter the session fills, parameters as $n, and the
// registry's routines called by the engine where their arguments read no
// column.
const Dialect& PostgresDialect();

}  // namespace engine
