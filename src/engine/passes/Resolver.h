#pragma once

#include <string>
#include <vector>

#include "Ast.h"
#include "Routines.h"

namespace engine {

// Binds the names of a parsed statement, block by block with its scopes:
// SYSDATE, sequence NEXTVAL / CURRVAL, package routines with or without
// parentheses, each Oracle function to its implementation and result type,
// schema.table.column to its table. Names of the sequences used are appended
// to `sequences`. ROWNUM is left to its own rewrite.
void ResolveNames(Statement& statement, const RoutineRegistry& registry, std::vector<std::string>& sequences);

}  // namespace engine
