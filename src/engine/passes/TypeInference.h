#pragma once

#include "Ast.h"

namespace engine {

// What an expression yields, as far as the tree tells (after name
// resolution, which gives each function its result type).
ValueType InferType(const Expr& e);

}  // namespace engine
