#pragma once

#include <functional>

#include "Ast.h"

// Walks over a whole statement, for the passes that rewrite or check it.
namespace engine {

// Calls `visit` on every query of the statement, the innermost first: the
// sub-queries of a query (in FROM, in its expressions, in its ORDER BY) come
// before the query itself, so a pass sees an inline view already done.
void ForEachQuery(Statement& statement, const std::function<void(Query&)>& visit);

// Calls `visit` on every expression node of the statement, each before its
// children, in the order written, descending into sub-queries.
void ForEachExpr(Statement& statement, const std::function<void(Expr&)>& visit);

// The same for one expression and what it holds.
void ForEachExprIn(Expr& e, const std::function<void(Expr&)>& visit);

// Calls `visit` on each expression slot of the statement itself (VALUES,
// SET, WHERE of UPDATE and DELETE, the routine call's arguments), not on its
// query.
void ForEachStatementExpr(Statement& statement, const ExprVisitor& visit);

}  // namespace engine
