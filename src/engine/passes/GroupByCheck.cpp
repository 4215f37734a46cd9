/*
 * Finds out whether a block is grouped and, if so, walks its select list and HAVING from the top
 * down. The walk stops at a subtree equal to a GROUP BY expression, at an aggregate or at a nested
 * query; a column of the block's own sources reached before that is refused. Equality is
 * structural: each node's own data first, then the children in pairs. The tree is only read, and
 * the first offending column ends the check by exception.
 */
#include "GroupByCheck.h"

#include "AstWalk.h"
#include "FunctionTable.h"
#include "OracleError.h"

namespace engine {

namespace {

// Two column references name the same column: the same column name and, when
// both are qualified, the same qualifier (an unqualified one is taken to mean
// the qualified one, so that no valid statement is refused).
bool SameColumn(const ColumnRef& a, const ColumnRef& b) {
    if (a.parts.back().text != b.parts.back().text) return false;
    if (a.parts.size() < 2 || b.parts.size() < 2) return true;
    // The qualifier is the part just before the column name, so HR.EMP.ID and EMP.ID count as the
    // same column.
    return a.parts[a.parts.size() - 2].text == b.parts[b.parts.size() - 2].text;
}

std::vector<Expr*> Children(Expr& e) {
    std::vector<Expr*> children;
    ForEachChild(e, [&](ExprPtr& child) { children.push_back(child.get()); });
    return children;
}

// The same expression, node by node.
bool SameExpr(Expr& a, Expr& b) {
    if (a.kind != b.kind) return false;
    // The cases compare what a node holds besides its children, such as an operator or a negation;
    // breaking out of the switch leads on to the children, while a return settles the answer.
    switch (a.kind) {
        case NodeKind::Literal:
            if (a.As<Literal>().type != b.As<Literal>().type || a.As<Literal>().text != b.As<Literal>().text)
                return false;
            break;
        case NodeKind::Parameter:
            if (a.As<Parameter>().index != b.As<Parameter>().index) return false;
            break;
        case NodeKind::ColumnRef: return SameColumn(a.As<ColumnRef>(), b.As<ColumnRef>());
        case NodeKind::Unary:
            if (a.As<Unary>().op != b.As<Unary>().op) return false;
            break;
        case NodeKind::Binary:
            if (a.As<Binary>().op != b.As<Binary>().op) return false;
            break;
        case NodeKind::FunctionCall: {
            const auto &fa = a.As<FunctionCall>(), &fb = b.As<FunctionCall>();
            // A call with an OVER clause matches nothing, not even an identical call.
            if (fa.target != fb.target || JoinNames(fa.name) != JoinNames(fb.name) || fa.distinct != fb.distinct ||
                fa.starArg != fb.starArg || fa.over || fb.over)
                return false;
            break;
        }
        case NodeKind::Case:
            // The child list does not tell the parts of a CASE apart: CASE a WHEN b THEN c END and
            // CASE WHEN a THEN b ELSE c END both hold just a, b and c. Comparing which optional
            // parts are present separates them.
            if (!a.As<Case>().operand != !b.As<Case>().operand || !a.As<Case>().elseExpr != !b.As<Case>().elseExpr)
                return false;
            break;
        case NodeKind::Between:
            if (a.As<Between>().negated != b.As<Between>().negated) return false;
            break;
        case NodeKind::InList:
            if (a.As<InList>().negated != b.As<InList>().negated) return false;
            break;
        case NodeKind::Like:
            if (a.As<Like>().negated != b.As<Like>().negated) return false;
            break;
        case NodeKind::IsNull:
            if (a.As<IsNull>().negated != b.As<IsNull>().negated) return false;
            break;
        case NodeKind::InQuery:
        case NodeKind::Exists:
        case NodeKind::SubQuery: return false;
    }
    const auto ca = Children(a), cb = Children(b);
    // Argument and IN lists may differ in length; the loop below indexes both vectors by the first
    // one's size.
    if (ca.size() != cb.size()) return false;
    for (std::size_t i = 0; i < ca.size(); ++i)
        if (!SameExpr(*ca[i], *cb[i])) return false;
    return true;
}

class Checker {
public:
    explicit Checker(QueryBlock& block) : block_(block) {}

    void Check(Expr& e) {
        // The whole expression is tried before its parts. With GROUP BY UPPER(NAME), the item
        // UPPER(NAME) || 'x' does not match itself, but its left child does, so NAME is never
        // reached; a bare NAME is refused.
        for (auto& group : block_.groupBy)
            if (SameExpr(e, *group)) return;
        if (IsGroupAggregate(e) || NestedQuery(e)) return;
        if (e.Is<ColumnRef>()) {
            if (IsLocal(e.As<ColumnRef>())) Refuse(e);
            return;
        }
        ForEachChild(e, [&](ExprPtr& child) { Check(*child); });
    }

private:
    // A column of this block's own sources (an unqualified one is taken to be).
    bool IsLocal(const ColumnRef& column) const {
        if (column.parts.size() < 2) return true;
        // A qualifier that no FROM item carries is taken to belong to an enclosing query.
        for (const auto& item : block_.from)
            if (item.Qualifier() == column.parts[column.parts.size() - 2].text) return true;
        return false;
    }

    [[noreturn]] void Refuse(const Expr& e) const {
        if (block_.groupBy.empty()) ThrowOracle(937, "not a single-group group function", e.pos);
        ThrowOracle(979, "not a GROUP BY expression", e.pos);
    }

    QueryBlock& block_;
};

void CheckBlock(QueryBlock& block) {
    bool grouped = !block.groupBy.empty();
    // An item may have no expression, as a star item has none when parsed, hence the null tests
    // here and below.
    for (auto& item : block.items) grouped = grouped || (item.expr && HasGroupAggregate(*item.expr));
    grouped = grouped || (block.having && HasGroupAggregate(*block.having));
    // HAVING alone does not make a block grouped; without GROUP BY, an aggregate must be present.
    if (!grouped) return;
    Checker checker(block);
    for (auto& item : block.items)
        if (item.expr) checker.Check(*item.expr);
    if (block.having) checker.Check(*block.having);
}

}  // namespace

void CheckGroupBy(Statement& statement) {
    ForEachQuery(statement, [](Query& query) {
        CheckBlock(*query.first);
        for (auto& [op, block] : query.rest) CheckBlock(*block);
    });
}

}  // namespace engine
