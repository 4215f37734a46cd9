#pragma once

#include <string>

#include "Ast.h"

namespace engine {

// Prints a resolved statement as SQLite SQL: names quoted, Oracle's operators
// and functions as the engine's ORA_* functions, DUAL as a one-row view,
// Oracle's NULL ordering made explicit, parameters as ?n.
std::string PrintSqlite(const Statement& statement);

}  // namespace engine
