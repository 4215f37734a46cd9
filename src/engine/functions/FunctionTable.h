#pragma once

#include <sqlite3.h>

#include <span>
#include <string>

#include "Ast.h"

namespace engine {

struct SessionContext;

// How the printer emits a function.
enum class FunctionForm {
    Call,       // target(args)
    Aggregate,  // target([DISTINCT] args) [OVER (...)]
    Ranking,    // target() OVER (...), the window required
    Decode,     // DECODE: a CASE matching NULL with NULL
    Nvl2,       // NVL2: a CASE on IS NOT NULL
};

enum FunctionFlag : unsigned {
    kResultFromArguments = 1u << 0,    // yields the type of its first typed argument (NVL, MAX...)
    kDateFromFirstArgument = 1u << 1,  // a DATE first argument gives a DATE (ROUND)
    kDateAloneAsText = 1u << 2,        // one DATE argument becomes text in the session's format (TO_CHAR)
    kVolatile = 1u << 3,               // not the same result for the same arguments (SYSDATE, NEXTVAL)
    kOwnSyntax = 1u << 4,              // written with its own syntax, which the parser turns into a call (TRIM)
};

// What SQLite calls for an aggregate of the engine's, usable with OVER.
struct WindowImplementation {
    void (*step)(sqlite3_context*, int, sqlite3_value**);
    void (*value)(sqlite3_context*);
    void (*inverse)(sqlite3_context*, int, sqlite3_value**);
};

// One row per function: the Oracle name the resolver binds, its arities, the
// SQLite function the printer emits and the implementation registered with
// SQLite under that name, and how it is written on PostgreSQL. Rows without an Oracle name are the engine's own
// functions, which the rewrites and the printer call (operators, conversions,
// sequence values, stored values, the single-row check).
struct FunctionDefinition {
    const char* oracleName;  // null for the engine's own
    const char* target;      // the SQLite function; empty for DECODE and NVL2
    int minArgs;
    int maxArgs;  // -1: no limit
    FunctionForm form;
    ValueType result;  // Unknown: from the arguments (kResultFromArguments) or not known
    unsigned flags;
    void (*scalar)(sqlite3_context*, int, sqlite3_value**);  // null: an SQLite built-in, or an aggregate
    const WindowImplementation* window;                      // an engine aggregate
    // How the PostgreSQL dialect writes it: a PostgreSQL built-in, or a function of
    // the engine's schema (PostgresFunctions.sql); empty where the printer
    // writes it its own way (DECODE, NVL2, SYSDATE) or never (the single-row
    // check, which PostgreSQL makes itself).
    const char* postgres = nullptr;
    // What PostgreSQL receives at each argument, the last letter standing for
    // the rest: T text and N number (a value of another type converted as
    // Oracle converts it), X a number or a date (text read as a number), A as
    // it is (the server's overloads take it).
    // Null: A for all.
    const char* postgresArgs = nullptr;
};

// Every row of the table.
std::span<const FunctionDefinition> FunctionDefinitions();

// The Oracle function of an upper-cased name, or null.
const FunctionDefinition* FindOracleFunction(const std::string& name);

// Registers every implemented row with the connection of `context`, under
// its target, for every arity it allows; data::EngineError naming the
// function when SQLite refuses one.
void RegisterOracleFunctions(SessionContext& context);

// A grouping aggregate call (SUM(x), not SUM(x) OVER (...)).
bool IsGroupAggregate(const Expr& e);
// A grouping aggregate anywhere in `e`, sub-queries left out.
bool HasGroupAggregate(const Expr& e);
// An analytic function (anything with OVER) anywhere in `e`, sub-queries left out.
bool HasAnalytic(const Expr& e);

}  // namespace engine
