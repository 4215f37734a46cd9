#pragma once

#include <string>

#include "Ast.h"

namespace engine {

// Prints a statement the passes have made ready as SQLite SQL: names quoted,
// Oracle's operators as the engine's ORA_* functions, DECODE and NVL2 as
// CASE, DUAL as a one-row view, Oracle's NULL ordering made explicit,
// parameters as ?n. It prints what it finds and rewrites nothing.
std::string PrintSqlite(const Statement& statement);

}  // namespace engine
