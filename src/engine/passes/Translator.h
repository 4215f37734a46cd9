#pragma once

#include <string_view>

#include "Routines.h"
#include "SchemaCatalog.h"
#include "Translation.h"

namespace engine {

// Parses one statement, runs the passes that make it the target's (each a
// tree-to-tree step of its own) and prints it in the target's dialect.
Translation Translate(std::string_view oracleSql, const RoutineRegistry& registry, SchemaCatalog& catalog,
                      Target target = Target::Sqlite);

}  // namespace engine
