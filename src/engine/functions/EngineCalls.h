#pragma once

#include <vector>

#include "Ast.h"

namespace engine {

// A call of one of the engine's own SQLite functions (ORA_TO_NUMBER,
// ORA_STORE_TEXT...), as the rewrites insert them: bound already, with the
// type it yields.
ExprPtr EngineCall(SourcePos at, const char* target, ValueType result, std::vector<ExprPtr> args);

// `e` through the engine function `target`, with the extra arguments given.
void WrapInCall(ExprPtr& e, const char* target, ValueType result, std::vector<ExprPtr> extra = {});

}  // namespace engine
