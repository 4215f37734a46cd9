/*
 * Walks, splits and rebuilds the parsed tree of a query. ForEachBlockExpr gives the top
 * expressions of a block's clauses, and ForEachChild gives the direct children of one expression.
 * Neither enters a nested query; NestedQuery returns that one, so a walk over the whole tree has
 * to combine them. SplitConjuncts and JoinConjuncts take a condition apart at its ANDs and put it
 * back together, moving the nodes instead of copying them.
 */
#include "Ast.h"

namespace engine {

InQuery::InQuery(SourcePos p, ExprPtr e, QueryPtr q, bool n)
    : Expr(kKind, p), expr(std::move(e)), query(std::move(q)), negated(n) {}
InQuery::~InQuery() = default;
Exists::Exists(SourcePos p, QueryPtr q) : Expr(kKind, p), query(std::move(q)) {}
Exists::~Exists() = default;
SubQuery::SubQuery(SourcePos p, QueryPtr q) : Expr(kKind, p), query(std::move(q)) {}
SubQuery::~SubQuery() = default;

// An alias hides the table name. Without one the last part counts, so KORAX.EMPRESA is qualified
// as EMPRESA; a subquery with neither gives an empty string.
std::string FromItem::Qualifier() const {
    if (alias) return alias->text;
    return table.empty() ? std::string() : table.back().text;
}

// The comparison is exact, so the names must already be in upper case.
bool FromItem::IsDual() const {
    return !subquery && ((table.size() == 1 && table[0].text == "DUAL") ||
                         (table.size() == 2 && table[0].text == "SYS" && table[1].text == "DUAL"));
}

// Goes down one level only; a visitor that wants deeper nodes calls this again on each child.
// Optional parts are skipped when absent, so a visitor doesn't get a null for a missing ELSE or
// ESCAPE.
void ForEachChild(Expr& e, const ExprVisitor& visit) {
    const auto orderItems = [&](std::vector<OrderItem>& items) {
        for (auto& item : items) visit(item.expr);
    };
    switch (e.kind) {
        case NodeKind::Literal:
        case NodeKind::Parameter:
        case NodeKind::ColumnRef:
        case NodeKind::Exists:
        case NodeKind::SubQuery: break;
        case NodeKind::Unary: visit(e.As<Unary>().operand); break;
        case NodeKind::Binary: {
            auto& b = e.As<Binary>();
            visit(b.left);
            visit(b.right);
            break;
        }
        case NodeKind::FunctionCall: {
            auto& f = e.As<FunctionCall>();
            for (auto& arg : f.args) visit(arg);
            // The window's PARTITION BY and ORDER BY expressions count as children, so column
            // references there are found too.
            if (f.over) {
                for (auto& p : f.over->partitionBy) visit(p);
                orderItems(f.over->orderBy);
            }
            break;
        }
        case NodeKind::Case: {
            auto& c = e.As<Case>();
            if (c.operand) visit(c.operand);
            for (auto& [when, then] : c.whens) {
                visit(when);
                visit(then);
            }
            if (c.elseExpr) visit(c.elseExpr);
            break;
        }
        case NodeKind::Between: {
            auto& b = e.As<Between>();
            visit(b.expr);
            visit(b.low);
            visit(b.high);
            break;
        }
        case NodeKind::InList: {
            auto& in = e.As<InList>();
            visit(in.expr);
            for (auto& item : in.items) visit(item);
            break;
        }
        // Only the left side belongs to the enclosing block; the query on the right is reached
        // through NestedQuery.
        case NodeKind::InQuery: visit(e.As<InQuery>().expr); break;
        case NodeKind::Like: {
            auto& l = e.As<Like>();
            visit(l.expr);
            visit(l.pattern);
            if (l.escape) visit(l.escape);
            break;
        }
        case NodeKind::IsNull: visit(e.As<IsNull>().expr); break;
    }
}

void ForEachBlockExpr(QueryBlock& block, const ExprVisitor& visit) {
    for (auto& item : block.items)
        if (item.expr) visit(item.expr);
    // Only the join condition is visited here; a subquery in FROM is left to the caller.
    for (auto& from : block.from)
        if (from.onCondition) visit(from.onCondition);
    if (block.where) visit(block.where);
    for (auto& g : block.groupBy) visit(g);
    if (block.having) visit(block.having);
}

Query* NestedQuery(Expr& e) {
    switch (e.kind) {
        case NodeKind::Exists: return e.As<Exists>().query.get();
        case NodeKind::InQuery: return e.As<InQuery>().query.get();
        case NodeKind::SubQuery: return e.As<SubQuery>().query.get();
        default: return nullptr;
    }
}

// Consumes the condition and returns its terms in written order; a null condition gives an empty
// list. An OR stays whole, as one term.
std::vector<ExprPtr> SplitConjuncts(ExprPtr condition) {
    std::vector<ExprPtr> terms;
    // Depth first, left before right, without recursion.
    std::vector<ExprPtr> pending;
    if (condition) pending.push_back(std::move(condition));
    while (!pending.empty()) {
        ExprPtr next = std::move(pending.back());
        pending.pop_back();
        if (next->Is<Binary>() && next->As<Binary>().op == "AND") {
            auto& b = next->As<Binary>();
            // The right side goes on the stack first so that the left one is popped first: (a AND
            // b) AND c comes out as a, b, c.
            pending.push_back(std::move(b.right));
            pending.push_back(std::move(b.left));
            continue;
        }
        terms.push_back(std::move(next));
    }
    return terms;
}

namespace {

// Halving the range keeps the tree shallow: 1000 terms nest about 10 ANDs deep instead of 999,
// which spares later recursive walks. The range must not be empty, or the recursion would not end;
// JoinConjuncts sees to that.
ExprPtr JoinRange(std::vector<ExprPtr>& terms, std::size_t begin, std::size_t end) {
    if (end - begin == 1) return std::move(terms[begin]);
    const std::size_t middle = begin + (end - begin) / 2;
    ExprPtr left = JoinRange(terms, begin, middle);
    ExprPtr right = JoinRange(terms, middle, end);
    // Read before left is moved into the new node, since the pointer is null afterwards.
    const SourcePos pos = left->pos;
    return std::make_unique<Binary>(pos, "AND", std::move(left), std::move(right));
}

}  // namespace

ExprPtr JoinConjuncts(std::vector<ExprPtr> terms) {
    if (terms.empty()) return nullptr;
    return JoinRange(terms, 0, terms.size());
}

std::string JoinNames(const std::vector<Name>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += '.';
        out += part.text;
    }
    return out;
}

// Quotes each part separately, so the dot stays outside the quotes: KORAX and EMPRESA give
// "KORAX"."EMPRESA".
std::string QuotedNames(const std::vector<Name>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "\"" : ".\"") + part.text + "\"";
    return out;
}

}  // namespace engine
