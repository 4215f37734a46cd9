/*
 * Checks a statement in two passes. The first gathers the addresses of the sequence calls that
 * stand where a value may be drawn; the second visits the statement's expressions and raises
 * ORA-02287 at a sequence call that was not gathered. Nodes are known by address, so the tree must
 * not be rebuilt between the two.
 */
#include "SequencePlacement.h"

#include <set>

#include "AstWalk.h"
#include "OracleError.h"

namespace engine {

namespace {

bool IsSequenceValue(const Expr& e) {
    if (!e.Is<FunctionCall>()) return false;
    const auto& target = e.As<FunctionCall>().target;
    return target == "ORA_NEXTVAL" || target == "ORA_CURRVAL";
}

// The sequence values written in `e` itself, not in its sub-queries.
void Collect(Expr& e, std::set<const Expr*>& allowed) {
    if (IsSequenceValue(e)) allowed.insert(&e);
    ForEachChild(e, [&](ExprPtr& child) { Collect(*child, allowed); });
}

// The select list of a query that may draw sequence values.
void CollectSelectList(Query& query, std::set<const Expr*>& allowed) {
    const QueryBlock& block = *query.first;
    // Returning with nothing gathered is what refuses the query: a NEXTVAL in its select list then
    // fails the second pass.
    if (!query.rest.empty() || !query.orderBy.empty() || block.distinct || !block.groupBy.empty()) return;
    for (auto& item : query.first->items)
        if (item.expr) Collect(*item.expr, allowed);
}

}  // namespace

void CheckSequencePlacement(Statement& statement) {
    std::set<const Expr*> allowed;
    switch (statement.kind) {
        case StatementKind::Select:
        case StatementKind::Insert:
            if (statement.query) CollectSelectList(*statement.query, allowed);
            for (auto& value : statement.values) Collect(*value, allowed);
            break;
        case StatementKind::Update:
            for (auto& [column, value] : statement.assignments) Collect(*value, allowed);
            break;
        case StatementKind::Call:
            for (auto& arg : statement.call->args) Collect(*arg, allowed);
            break;
        // Neither kind gathers anything, so a sequence value anywhere in a DELETE is refused.
        case StatementKind::Delete:
        case StatementKind::SetRole: break;
    }
    ForEachExpr(statement, [&](Expr& e) {
        if (IsSequenceValue(e) && !allowed.count(&e)) ThrowOracle(2287, "sequence number not allowed here", e.pos);
    });
}

}  // namespace engine
