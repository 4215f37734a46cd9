#pragma once

#include <string>
#include <vector>

#include "Ast.h"
#include "Routines.h"
#include "Translator.h"

namespace engine {

// Rewrites a parsed statement into what the printer emits for SQLite, block
// by block: the (+) outer joins, ROWNUM limits, * expanded into columns,
// SYSDATE, sequence NEXTVAL / CURRVAL, package routines with or without
// parentheses, and each Oracle function bound to its implementation.
// Names of the sequences used are appended to `sequences`.
void ResolveStatement(Statement& statement, const RoutineRegistry& registry, SchemaCatalog& catalog,
                      std::vector<std::string>& sequences);

// ROWNUM = 1, ROWNUM <= n and ROWNUM < n among the WHERE terms of a block
// become its row limit. `queryOrdered`: the block's query has an ORDER BY,
// which Oracle applies after ROWNUM, so the pair is refused.
void RewriteRownum(QueryBlock& block, bool queryOrdered);

// What an expression yields, as far as the tree tells.
ValueType InferType(const Expr& e);

}  // namespace engine
