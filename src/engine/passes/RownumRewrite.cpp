#include "RownumRewrite.h"

#include <algorithm>
#include <map>
#include <set>

#include "AstWalk.h"
#include "Decimal.h"
#include "FunctionTable.h"
#include "OracleError.h"

namespace engine {

namespace {

// The inline view a limited block reads from, and its columns.
constexpr const char* kViewName = "ROWNUM$";
constexpr const char* kColumnPrefix = "C$";

bool IsRownum(const Expr& e) {
    if (!e.Is<ColumnRef>()) return false;
    const auto& parts = e.As<ColumnRef>().parts;
    return parts.size() == 1 && !parts[0].quoted && parts[0].text == "ROWNUM";
}

// The row limit a "ROWNUM op n" term sets, or nothing when it is not one.
std::optional<std::int64_t> RownumLimit(const Expr& term) {
    if (!term.Is<Binary>()) return std::nullopt;
    const auto& b = term.As<Binary>();
    std::string op = b.op;
    const Expr* other = nullptr;
    if (IsRownum(*b.left)) {
        other = b.right.get();
    } else if (IsRownum(*b.right)) {
        other = b.left.get();
        if (op == "<")
            op = ">";
        else if (op == ">")
            op = "<";
        else if (op == "<=")
            op = ">=";
        else if (op == ">=")
            op = "<=";
    } else {
        return std::nullopt;
    }
    if (!other->Is<Literal>() || other->As<Literal>().type != Literal::Type::Number) return std::nullopt;
    const auto value = Decimal::FromText(other->As<Literal>().text);
    if (!value) return std::nullopt;
    if (op == "=") {
        const auto n = value->ToInteger();
        return n && *n == 1 ? 1 : 0;  // ROWNUM = n for any n but 1 selects no row
    }
    if (op == "<=") return std::max<std::int64_t>(0, Floor(*value).ToInteger().value_or(INT64_MAX));
    if (op == "<") return std::max<std::int64_t>(0, Ceil(*value).ToInteger().value_or(INT64_MAX) - 1);
    return std::nullopt;
}

// Takes the ROWNUM terms out of the block's WHERE; the limit they set.
std::optional<std::int64_t> TakeLimit(QueryBlock& block) {
    if (!block.where) return std::nullopt;
    std::optional<std::int64_t> limit;
    std::vector<ExprPtr> kept;
    for (auto& term : SplitConjuncts(std::move(block.where))) {
        if (const auto n = RownumLimit(*term)) {
            limit = limit ? std::min(*limit, *n) : *n;
            continue;
        }
        kept.push_back(std::move(term));
    }
    block.where = JoinConjuncts(std::move(kept));
    return limit;
}

// What Oracle does after numbering the rows, which SQLite's LIMIT would do first.
bool NeedsView(const QueryBlock& block, bool ordered) {
    if (ordered || block.distinct || !block.groupBy.empty() || block.having) return true;
    for (const auto& item : block.items)
        if (item.expr && (HasGroupAggregate(*item.expr) || HasAnalytic(*item.expr))) return true;
    return false;
}

// Moves the block's rows into the view and points its columns at the view.
class ViewBuilder {
public:
    ViewBuilder(QueryBlock& block, std::int64_t limit) : block_(block) {
        view_ = std::make_unique<QueryBlock>();
        view_->pos = block.pos;
        view_->from = std::move(block.from);
        view_->where = std::move(block.where);
        view_->limit = limit;
        for (const auto& item : view_->from)
            if (!item.Qualifier().empty()) qualifiers_.insert(item.Qualifier());
    }

    void Columns(ExprPtr& e) { Rewrite(*e, 0, {}); }

    // ORDER BY may name a result column by its alias: that one stays.
    void OrderColumns(ExprPtr& e) {
        if (e->Is<ColumnRef>() && e->As<ColumnRef>().parts.size() == 1) {
            const std::string& name = e->As<ColumnRef>().parts[0].text;
            for (const auto& item : block_.items)
                if (item.heading == name) return;
        }
        Columns(e);
    }

    void Finish() {
        if (view_->items.empty()) {  // nothing read: a constant keeps the view a valid SELECT
            SelectItem one;
            one.expr = std::make_unique<Literal>(block_.pos, Literal::Type::Number, "1");
            one.heading = std::string(kColumnPrefix) + "0";
            view_->items.push_back(std::move(one));
        }
        FromItem source;
        source.pos = block_.pos;
        source.subquery = std::make_unique<Query>();
        source.subquery->pos = block_.pos;
        source.subquery->first = std::move(view_);
        source.alias = Name{kViewName, true};
        block_.from.clear();
        block_.from.push_back(std::move(source));
    }

private:
    // `depth`: how many sub-queries down from the block; `shadowed`: the
    // qualifiers their own FROM items take over.
    void Rewrite(Expr& e, int depth, const std::set<std::string>& shadowed) {
        if (e.Is<ColumnRef>()) {
            auto& column = e.As<ColumnRef>();
            const bool ours = column.parts.size() == 1
                                  ? depth == 0
                                  : column.parts.size() == 2 && qualifiers_.count(column.parts[0].text) &&
                                        !shadowed.count(column.parts[0].text);
            if (ours) column.parts = {Name{kViewName, true}, Name{ViewColumn(column), true}};
            return;
        }
        ForEachChild(e, [&](ExprPtr& child) { Rewrite(*child, depth, shadowed); });
        if (Query* nested = NestedQuery(e)) RewriteQuery(*nested, depth + 1, shadowed);
    }

    void RewriteQuery(Query& query, int depth, const std::set<std::string>& shadowed) {
        const auto block = [&](QueryBlock& b) {
            std::set<std::string> inner = shadowed;
            for (const auto& item : b.from) inner.insert(item.Qualifier());
            ForEachBlockExpr(b, [&](ExprPtr& e) { Rewrite(*e, depth, inner); });
            // a view this rewrite made of a sub-query keeps the sub-query's correlations
            for (auto& item : b.from)
                if (item.subquery) RewriteQuery(*item.subquery, depth + 1, inner);
        };
        block(*query.first);
        for (auto& [op, b] : query.rest) block(*b);
        std::set<std::string> inner = shadowed;
        if (query.rest.empty())
            for (const auto& item : query.first->from) inner.insert(item.Qualifier());
        for (auto& item : query.orderBy) Rewrite(*item.expr, depth, inner);
    }

    // The view's column for a column reference, projected once per name.
    std::string ViewColumn(const ColumnRef& column) {
        const std::string key = JoinNames(column.parts);
        const auto found = projected_.find(key);
        if (found != projected_.end()) return found->second;
        std::string name = kColumnPrefix + std::to_string(projected_.size() + 1);
        SelectItem item;
        item.pos = column.pos;
        item.expr = std::make_unique<ColumnRef>(column.pos, column.parts);
        item.heading = name;
        view_->items.push_back(std::move(item));
        projected_.emplace(key, name);
        return name;
    }

    QueryBlock& block_;
    std::unique_ptr<QueryBlock> view_;
    std::set<std::string> qualifiers_;
    std::map<std::string, std::string> projected_;
};

void RewriteBlock(QueryBlock& block, std::vector<OrderItem>* orderBy) {
    const auto limit = TakeLimit(block);
    if (!limit) return;
    if (!NeedsView(block, orderBy && !orderBy->empty())) {
        block.limit = *limit;
        return;
    }
    ViewBuilder view(block, *limit);
    for (auto& item : block.items)
        if (item.expr) view.Columns(item.expr);
    for (auto& g : block.groupBy) view.Columns(g);
    if (block.having) view.Columns(block.having);
    if (orderBy)
        for (auto& item : *orderBy) view.OrderColumns(item.expr);
    view.Finish();
}

}  // namespace

void RewriteRownum(Statement& statement) {
    ForEachQuery(statement, [](Query& query) {
        RewriteBlock(*query.first, query.rest.empty() ? &query.orderBy : nullptr);
        for (auto& [op, block] : query.rest) RewriteBlock(*block, nullptr);
    });
    ForEachExpr(statement, [](Expr& e) {
        if (IsRownum(e))
            ThrowUnsupported("ROWNUM fora de uma condição ROWNUM = 1, ROWNUM <= n ou ROWNUM < n no WHERE", e.pos);
    });
}

}  // namespace engine
