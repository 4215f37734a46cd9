/*
 * Turns marked join terms into LEFT JOINs by editing each query block in place. RewriteBlock works
 * in two phases: SortTerms splits the WHERE into conjuncts and files each one under the FROM index
 * of its marked table, then OrderTables builds the new FROM list and hangs the ON conditions on
 * it. JoinTerms carries the result from one to the other. Its indexes refer to the FROM list in
 * its old order, so that list must stay unchanged until OrderTables has run.
 */
#include "OuterJoinRewrite.h"

#include <map>
#include <set>

#include "AstWalk.h"
#include "OracleError.h"

namespace engine {

namespace {

// What one conjunct contains. `marked` points into the conjunct's own tree and is valid only while
// that tree is alive.
struct TermFacts {
    std::vector<ColumnRef*> marked;
    std::set<std::string> otherQualifiers;
    bool underOr = false;
    bool underIn = false;
    bool hasSubquery = false;
};

// Passes down whether an OR or IN lies above the current node, but records it only at a marked
// column, so an OR that covers only unmarked columns does not cause a refusal.
void Collect(Expr& e, TermFacts& facts, bool underOr, bool underIn) {
    if (e.Is<ColumnRef>()) {
        auto& column = e.As<ColumnRef>();
        if (column.outerJoinMark) {
            facts.marked.push_back(&column);
            facts.underOr = facts.underOr || underOr;
            facts.underIn = facts.underIn || underIn;
        } else if (column.parts.size() >= 2) {
            // The part before the last names the table: T for both T.C and S.T.C.
            facts.otherQualifiers.insert(column.parts[column.parts.size() - 2].text);
        }
        return;
    }
    if (NestedQuery(e)) facts.hasSubquery = true;
    const bool isOr = e.Is<Binary>() && e.As<Binary>().op == "OR";
    const bool isIn = e.Is<InList>() || e.Is<InQuery>();
    ForEachChild(e, [&](ExprPtr& child) { Collect(*child, facts, underOr || isOr, underIn || isIn); });
}

bool HasMark(Expr& e) {
    if (e.Is<ColumnRef>()) return e.As<ColumnRef>().outerJoinMark;
    bool found = false;
    ForEachChild(e, [&](ExprPtr& child) { found = found || HasMark(*child); });
    return found;
}

// The WHERE's terms of one block, sorted: those without a mark stay in the
// WHERE; each marked one joins its outer-joined table, which then depends on
// the other tables the term reads.
struct JoinTerms {
    std::vector<ExprPtr> kept;
    std::map<std::size_t, std::vector<ExprPtr>> byTarget;
    // A target whose terms read no other table of the block has no entry here, so it can be placed
    // at once.
    std::map<std::size_t, std::set<std::size_t>> dependsOn;
};

// The FROM item that a marked column names.
std::size_t MarkedTable(const QueryBlock& block, const std::map<std::string, std::vector<std::size_t>>& byQualifier,
                        const ColumnRef& column) {
    if (column.parts.size() == 1) {
        if (block.from.size() != 1)
            ThrowUnsupported(
                "coluna marcada com (+) sem o nome ou apelido da tabela (" + column.parts.back().text + ")",
                column.pos);
        return 0;
    }
    const auto found = byQualifier.find(column.parts[column.parts.size() - 2].text);
    if (found == byQualifier.end())
        ThrowOracle(904, "\"" + JoinNames(column.parts) + "\": invalid identifier", column.pos);
    // Two FROM items may share a qualifier; the index list then has two entries and the mark
    // cannot be tied to one of them.
    if (found->second.size() != 1)
        ThrowOracle(918, "column ambiguously defined: " + JoinNames(column.parts), column.pos);
    return found->second.front();
}

JoinTerms SortTerms(QueryBlock& block) {
    std::map<std::string, std::vector<std::size_t>> byQualifier;
    for (std::size_t i = 0; i < block.from.size(); ++i) byQualifier[block.from[i].Qualifier()].push_back(i);

    JoinTerms sorted;
    for (auto& term : SplitConjuncts(std::move(block.where))) {
        TermFacts facts;
        Collect(*term, facts, false, false);
        if (facts.marked.empty()) {
            sorted.kept.push_back(std::move(term));
            continue;
        }
        const SourcePos at = facts.marked.front()->pos;
        if (facts.underOr || facts.underIn)
            ThrowOracle(1719, "outer join operator (+) not allowed in operand of OR or IN", at);
        if (facts.hasSubquery) ThrowOracle(1799, "a column may not be outer-joined to a subquery", at);
        // A set, so that `t.a(+) = t.b(+)` counts as one table and passes the check below.
        std::set<std::size_t> targets;
        for (ColumnRef* column : facts.marked) {
            targets.insert(MarkedTable(block, byQualifier, *column));
            // The mark has to leave the tree: the resolver raises ORA-30563 for any it still
            // meets.
            column->outerJoinMark = false;
        }
        if (targets.size() > 1) ThrowOracle(1468, "a predicate may reference only one outer-joined table", at);
        const std::size_t target = *targets.begin();
        for (const auto& qualifier : facts.otherQualifiers) {
            const auto found = byQualifier.find(qualifier);
            if (found == byQualifier.end()) continue;  // a column of an enclosing query
            // The target's own unmarked columns are left out; otherwise `t.a(+) = t.b` would make
            // t wait for itself and never be placed.
            for (std::size_t index : found->second)
                if (index != target) sorted.dependsOn[target].insert(index);
        }
        sorted.byTarget[target].push_back(std::move(term));
    }
    // Catches direct pairs such as `a.x(+) = b.x AND b.y(+) = a.y`, where a position can be given.
    // Longer cycles surface in OrderTables as a round without progress.
    for (const auto& [target, deps] : sorted.dependsOn)
        for (std::size_t dep : deps)
            if (sorted.dependsOn.count(dep) && sorted.dependsOn[dep].count(target))
                ThrowOracle(1416, "two tables cannot be outer-joined to each other", block.from[target].pos);
    return sorted;
}

// Inner tables first, in their order; then each outer-joined table once
// every table it depends on is placed.
std::vector<FromItem> OrderTables(QueryBlock& block, JoinTerms& terms) {
    std::vector<FromItem> ordered;
    std::set<std::size_t> placed;
    for (std::size_t i = 0; i < block.from.size(); ++i) {
        if (terms.byTarget.count(i)) continue;
        placed.insert(i);
        ordered.push_back(std::move(block.from[i]));
    }
    // Repeats until all tables are placed. For `FROM c, b, a WHERE a.x = b.x(+) AND b.y = c.y(+)`,
    // a is inner; round one skips c, which waits for b, and places b; round two places c, giving
    // a, b, c.
    while (placed.size() < block.from.size()) {
        bool progress = false;
        for (auto& [target, joining] : terms.byTarget) {
            if (placed.count(target)) continue;
            bool ready = true;
            for (std::size_t dep : terms.dependsOn[target]) ready = ready && placed.count(dep);
            if (!ready) continue;
            FromItem item = std::move(block.from[target]);
            item.leftJoin = true;
            item.onCondition = JoinConjuncts(std::move(joining));
            ordered.push_back(std::move(item));
            placed.insert(target);
            progress = true;
        }
        if (!progress) ThrowOracle(1416, "two tables cannot be outer-joined to each other", block.pos);
    }
    return ordered;
}

void RewriteBlock(QueryBlock& block) {
    // Must come before SortTerms, which takes the WHERE apart: this return is what leaves an
    // unmarked block untouched.
    if (!block.where || !HasMark(*block.where)) return;
    JoinTerms terms = SortTerms(block);
    std::vector<FromItem> ordered = OrderTables(block, terms);
    // With no inner table the mark has nothing to preserve: a plain filter.
    if (ordered.front().leftJoin) {
        // Reached only when every table is a target: `FROM t WHERE t.a(+) = 1` becomes `FROM t
        // WHERE t.a = 1`.
        ordered.front().leftJoin = false;
        terms.kept.push_back(std::move(ordered.front().onCondition));
    }
    block.from = std::move(ordered);
    block.where = JoinConjuncts(std::move(terms.kept));
}

}  // namespace

void RewriteOuterJoins(Statement& statement) {
    ForEachQuery(statement, [](Query& query) {
        RewriteBlock(*query.first);
        for (auto& [op, block] : query.rest) RewriteBlock(*block);
    });
}

}  // namespace engine
