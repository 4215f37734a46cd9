#pragma once

#include <string>
#include <vector>

#include "Ast.h"

namespace engine {

// Numbers the bind parameters by their first occurrence in the order
// written; the same name (without regard to case) is the same parameter, as
// when Oracle binds by name. Returns the distinct names as first written.
std::vector<std::string> NumberParameters(Statement& statement);

}  // namespace engine
