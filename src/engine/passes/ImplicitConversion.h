#pragma once

#include "Ast.h"

namespace engine {

// Oracle's implicit conversions, made explicit as calls of the engine's
// functions: text (a bind variable counts as text) compared with a number
// becomes a number, with a date a date (=, <>, <, BETWEEN, IN); a DATE
// concatenated, or given alone to TO_CHAR, becomes text in the session's
// format; DECODE compares its value and searches as the type of the first
// search. Runs on a resolved statement; the printer then prints what it finds.
void ConvertImplicitly(Statement& statement);

}  // namespace engine
