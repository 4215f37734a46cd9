#pragma once

#include <string>

#include "Ast.h"

namespace engine {

// How the printer emits an Oracle function.
enum class FunctionForm {
    Call,       // target(args)
    Aggregate,  // target([DISTINCT] args) [OVER (...)]
    Ranking,    // target() OVER (...), the window required
    Decode,     // DECODE: a CASE matching NULL with NULL
    Nvl2,       // NVL2: a CASE on IS NOT NULL
};

struct OracleFunction {
    const char* oracleName;
    const char* target;  // SQLite function the printer emits
    int minArgs;
    int maxArgs;  // -1: no limit
    FunctionForm form;
    ValueType result;  // Unknown: the type of the first argument
    bool resultFromArgument = false;
    bool dateFromFirstArgument = false;  // a DATE first argument gives a DATE (ROUND)
};

// The Oracle function of an upper-cased name, or null. The one table from
// Oracle names to the engine's implementations.
const OracleFunction* FindOracleFunction(const std::string& name);

// A grouping aggregate call (SUM(x), not SUM(x) OVER (...)).
bool IsGroupAggregate(const Expr& e);
// A grouping aggregate anywhere in `e`, sub-queries left out.
bool HasGroupAggregate(const Expr& e);
// An analytic function (anything with OVER) anywhere in `e`, sub-queries left out.
bool HasAnalytic(const Expr& e);

}  // namespace engine
