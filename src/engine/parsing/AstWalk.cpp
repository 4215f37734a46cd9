/*
 * Two recursive walks over a statement, both built on ForEachChild and NestedQuery. One reports
 * queries, each after the queries nested in it. The other reports expression nodes, each before
 * its children, and goes on into nested queries. Helpers for query, block and expression call one
 * another until no child or sub-query is left, and the callback is passed down unchanged by
 * reference.
 */
#include "AstWalk.h"

namespace engine {

namespace {

void QueriesIn(Query& query, const std::function<void(Query&)>& visit);

// The sub-queries an expression holds, innermost first.
void QueriesInExpr(Expr& e, const std::function<void(Query&)>& visit) {
    if (Query* nested = NestedQuery(e)) QueriesIn(*nested, visit);
    ForEachChild(e, [&](ExprPtr& child) { QueriesInExpr(*child, visit); });
}

void QueriesInBlock(QueryBlock& block, const std::function<void(Query&)>& visit) {
    for (auto& item : block.from)
        if (item.subquery) QueriesIn(*item.subquery, visit);
    // ForEachBlockExpr gives only expression slots, so the inline views are walked by the loop
    // above.
    ForEachBlockExpr(block, [&](ExprPtr& e) { QueriesInExpr(*e, visit); });
}

void QueriesIn(Query& query, const std::function<void(Query&)>& visit) {
    QueriesInBlock(*query.first, visit);
    for (auto& [op, block] : query.rest) QueriesInBlock(*block, visit);
    for (auto& item : query.orderBy) QueriesInExpr(*item.expr, visit);
    // Comes last, so a callback that rewrites this query finds its nested queries already handled.
    visit(query);
}

void ExprsInQuery(Query& query, const std::function<void(Expr&)>& visit);

void ExprsInBlock(QueryBlock& block, const std::function<void(Expr&)>& visit) {
    for (auto& item : block.items)
        if (item.expr) ForEachExprIn(*item.expr, visit);
    for (auto& from : block.from) {
        if (from.subquery) ExprsInQuery(*from.subquery, visit);
        if (from.onCondition) ForEachExprIn(*from.onCondition, visit);
    }
    if (block.where) ForEachExprIn(*block.where, visit);
    for (auto& g : block.groupBy) ForEachExprIn(*g, visit);
    if (block.having) ForEachExprIn(*block.having, visit);
}

void ExprsInQuery(Query& query, const std::function<void(Expr&)>& visit) {
    ExprsInBlock(*query.first, visit);
    for (auto& [op, block] : query.rest) ExprsInBlock(*block, visit);
    for (auto& item : query.orderBy) ForEachExprIn(*item.expr, visit);
}

}  // namespace

void ForEachStatementExpr(Statement& statement, const ExprVisitor& visit) {
    for (auto& [column, value] : statement.assignments) visit(value);
    for (auto& value : statement.values) visit(value);
    if (statement.where) visit(statement.where);
    if (statement.call)
        for (auto& arg : statement.call->args) visit(arg);
}

void ForEachQuery(Statement& statement, const std::function<void(Query&)>& visit) {
    ForEachStatementExpr(statement, [&](ExprPtr& e) { QueriesInExpr(*e, visit); });
    if (statement.query) QueriesIn(*statement.query, visit);
}

void ForEachExprIn(Expr& e, const std::function<void(Expr&)>& visit) {
    // The children are read after the callback returns, so it may replace them and the walk
    // follows the new ones, but it must leave `e` itself alive.
    visit(e);
    ForEachChild(e, [&](ExprPtr& child) { ForEachExprIn(*child, visit); });
    if (Query* nested = NestedQuery(e)) ExprsInQuery(*nested, visit);
}

void ForEachExpr(Statement& statement, const std::function<void(Expr&)>& visit) {
    for (auto& [column, value] : statement.assignments) ForEachExprIn(*value, visit);
    for (auto& value : statement.values) ForEachExprIn(*value, visit);
    if (statement.query) ExprsInQuery(*statement.query, visit);
    if (statement.where) ForEachExprIn(*statement.where, visit);
    // The call node itself is reported here, then its arguments; ForEachStatementExpr hands out
    // only the arguments, since `call` is not an ExprPtr slot.
    if (statement.call) ForEachExprIn(*statement.call, visit);
}

}  // namespace engine
