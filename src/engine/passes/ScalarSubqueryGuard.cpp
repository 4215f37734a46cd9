/*
 * Holds sub-queries used as values to Oracle's limit of one row, by wrapping those that might
 * return more in a query that counts their rows.
 */
#include "ScalarSubqueryGuard.h"

#include "AstWalk.h"
#include "EngineCalls.h"
#include "FunctionTable.h"

namespace engine {

namespace {

bool AtMostOneRow(const Query& q) {
    if (!q.rest.empty()) return false;
    const QueryBlock& b = *q.first;
    // This is the limit RewriteRownum sets on a plain block with `ROWNUM = 1`.
    if (b.limit && *b.limit <= 1) return true;
    if (b.from.size() == 1 && b.from[0].IsDual()) return true;
    // Must precede the aggregate tests: MAX(x) alone gives one row, but with GROUP BY it gives one
    // per group.
    if (!b.groupBy.empty()) return false;
    for (const auto& item : b.items)
        if (item.expr && HasGroupAggregate(*item.expr)) return true;
    return b.having != nullptr && HasGroupAggregate(*b.having);
}

// SELECT "c" FROM (q, at most two rows) GROUP BY NULL HAVING ORA_SINGLE_ROW(count(*))
QueryPtr SingleRowQuery(QueryPtr inner) {
    const SourcePos at = inner->pos;
    const std::string column = inner->first->items[0].heading;
    // Two rows are enough to tell, so the count handed to ORA_SINGLE_ROW is 1 or 2.
    inner->limit = 2;
    auto block = std::make_unique<QueryBlock>();
    block->pos = at;
    SelectItem item;
    item.pos = at;
    item.expr = std::make_unique<ColumnRef>(at, std::vector<Name>{Name{column, true}});
    item.heading = column;
    block->items.push_back(std::move(item));
    FromItem source;
    source.pos = at;
    source.subquery = std::move(inner);
    block->from.push_back(std::move(source));
    // Without this, an empty input would still form a group with count 0. Grouping by a constant
    // yields no row then, and the value is NULL.
    block->groupBy.push_back(std::make_unique<Literal>(at, Literal::Type::Null, ""));
    auto count = std::make_unique<FunctionCall>(at, std::vector<Name>{Name{"COUNT", false}});
    count->starArg = true;
    count->target = "count";
    count->resultType = ValueType::Number;
    std::vector<ExprPtr> args;
    args.push_back(std::move(count));
    block->having = EngineCall(at, "ORA_SINGLE_ROW", ValueType::Number, std::move(args));
    auto query = std::make_unique<Query>();
    query->pos = at;
    query->first = std::move(block);
    return query;
}

}  // namespace

void GuardScalarSubqueries(Statement& statement) {
    // Collected first, so that no query is replaced while ForEachExpr is walking it.
    std::vector<SubQuery*> subqueries;
    ForEachExpr(statement, [&](Expr& e) {
        if (e.Is<SubQuery>()) subqueries.push_back(&e.As<SubQuery>());
    });
    for (SubQuery* s : subqueries) {
        if (AtMostOneRow(*s->query) || s->query->first->items.size() != 1) continue;
        s->query = SingleRowQuery(std::move(s->query));
    }
}

}  // namespace engine
