#pragma once

#include "Dialect.h"

namespace engine {

// SQLite: names quoted as written, tables as SchemaNaming.h lays them out in
// one database file, Oracle's functions and operators as the engine's ORA_*
// functions registered with the connection, DATE values as day counts,
// parameters as ?n.
const Dialect& SqliteDialect();

}  // namespace engine
