/*
 * Turns Oracle's (+) outer joins into LEFT JOINs with ON conditions, one query block at a time.
 * The WHERE is split at its ANDs; terms without a mark stay there, and marked terms are gathered
 * under the one table they mark. That table also records which other tables its terms mention, and
 * this decides the order in which the FROM list is rebuilt. Combinations that Oracle forbids raise
 * its error codes on the way.
 */
#include "OuterJoinRewrite.h"

#include <map>
#include <set>

#include "AstWalk.h"
#include "OracleError.h"

namespace engine {

namespace {

// What one AND term of the WHERE contains, gathered by Collect before the term is moved. The
// marked pointers lead into the term's own tree, so they are used while that tree is alive.
struct TermFacts {
    std::vector<ColumnRef*> marked;
    std::set<std::string> otherQualifiers;
    bool underOr = false;
    bool underIn = false;
    bool hasSubquery = false;
};

void Collect(Expr& e, TermFacts& facts, bool underOr, bool underIn) {
    if (e.Is<ColumnRef>()) {
        auto& column = e.As<ColumnRef>();
        if (column.outerJoinMark) {
            facts.marked.push_back(&column);
            facts.underOr = facts.underOr || underOr;
            facts.underIn = facts.underIn || underIn;
        } else if (column.parts.size() >= 2) {
            // The part before the column name is the table or alias, so both b.id and owner.b.id
            // record b.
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

void RewriteBlock(QueryBlock& block) {
    if (!block.where || !HasMark(*block.where)) return;

    std::map<std::string, std::vector<std::size_t>> byQualifier;
    for (std::size_t i = 0; i < block.from.size(); ++i) byQualifier[block.from[i].Qualifier()].push_back(i);

    std::vector<ExprPtr> kept;
    std::map<std::size_t, std::vector<ExprPtr>> joinTerms;
    std::map<std::size_t, std::set<std::size_t>> dependsOn;
    for (auto& term : SplitConjuncts(std::move(block.where))) {
        TermFacts facts;
        Collect(*term, facts, false, false);
        // An unmarked term must stay in the WHERE to filter after the join. Moved into the ON, a
        // test such as b.id IS NULL would no longer pick the rows without a match.
        if (facts.marked.empty()) {
            kept.push_back(std::move(term));
            continue;
        }
        const SourcePos at = facts.marked.front()->pos;
        if (facts.underOr || facts.underIn)
            ThrowOracle(1719, "outer join operator (+) not allowed in operand of OR or IN", at);
        if (facts.hasSubquery) ThrowOracle(1799, "a column may not be outer-joined to a subquery", at);
        std::set<std::size_t> targets;
        for (ColumnRef* column : facts.marked) {
            std::size_t index;
            if (column->parts.size() == 1) {
                if (block.from.size() != 1)
                    ThrowUnsupported(
                        "coluna marcada com (+) sem o nome ou apelido da tabela (" + column->parts.back().text + ")",
                        column->pos);
                index = 0;
            } else {
                const auto found = byQualifier.find(column->parts[column->parts.size() - 2].text);
                if (found == byQualifier.end())
                    ThrowOracle(904, "\"" + JoinNames(column->parts) + "\": invalid identifier", column->pos);
                if (found->second.size() != 1)
                    ThrowOracle(918, "column ambiguously defined: " + JoinNames(column->parts), column->pos);
                index = found->second.front();
            }
            targets.insert(index);
            // Clearing the mark leaves an ordinary column reference, as the LEFT JOIN now carries
            // its meaning.
            column->outerJoinMark = false;
        }
        if (targets.size() > 1) ThrowOracle(1468, "a predicate may reference only one outer-joined table", at);
        const std::size_t target = *targets.begin();
        for (const auto& qualifier : facts.otherQualifiers) {
            const auto found = byQualifier.find(qualifier);
            if (found == byQualifier.end()) continue;  // a column of an enclosing query
            for (std::size_t index : found->second)
                if (index != target) dependsOn[target].insert(index);
        }
        // For FROM a, b WHERE a.id = b.id(+) AND b.kind(+) = 1, both terms land under table 1 and
        // dependsOn[1] is {0}, which gives a LEFT JOIN b ON a.id = b.id AND b.kind = 1.
        joinTerms[target].push_back(std::move(term));
    }

    // Catches two tables that depend on each other and reports the position of one. The count test
    // comes first so that the index operator does not insert into the map being iterated.
    for (const auto& [target, deps] : dependsOn)
        for (std::size_t dep : deps)
            if (dependsOn.count(dep) && dependsOn[dep].count(target))
                ThrowOracle(1416, "two tables cannot be outer-joined to each other", block.from[target].pos);

    // Inner tables first, in their order; then each outer-joined table once
    // every table it depends on is placed.
    std::vector<FromItem> ordered;
    std::set<std::size_t> placed;
    for (std::size_t i = 0; i < block.from.size(); ++i) {
        if (joinTerms.count(i)) continue;
        placed.insert(i);
    }
    for (std::size_t i = 0; i < block.from.size(); ++i)
        if (placed.count(i)) ordered.push_back(std::move(block.from[i]));
    // Each pass places the tables whose dependencies are all placed, since an ON condition can
    // only use tables to its left. With c depending on b and b on a, the order becomes a, b, c
    // whatever the FROM list said.
    while (placed.size() < block.from.size()) {
        bool progress = false;
        for (auto& [target, terms] : joinTerms) {
            if (placed.count(target)) continue;
            bool ready = true;
            for (std::size_t dep : dependsOn[target]) ready = ready && placed.count(dep);
            if (!ready) continue;
            FromItem item = std::move(block.from[target]);
            item.leftJoin = true;
            item.onCondition = JoinConjuncts(std::move(terms));
            ordered.push_back(std::move(item));
            placed.insert(target);
            progress = true;
        }
        // A pass that places nothing means a longer cycle, such as a on b, b on c and c on a,
        // which the pairwise check above does not see. Without this the loop would not end.
        if (!progress) ThrowOracle(1416, "two tables cannot be outer-joined to each other", block.pos);
    }
    // With no inner table the mark has nothing to preserve: a plain filter.
    if (ordered.front().leftJoin) {
        ordered.front().leftJoin = false;
        kept.push_back(std::move(ordered.front().onCondition));
    }
    block.from = std::move(ordered);
    block.where = JoinConjuncts(std::move(kept));
}

}  // namespace

void RewriteOuterJoins(Statement& statement) {
    ForEachQuery(statement, [](Query& query) {
        RewriteBlock(*query.first);
        // The further blocks of a set operation such as UNION have their own FROM and WHERE, so
        // each is rewritten separately.
        for (auto& [op, block] : query.rest) RewriteBlock(*block);
    });
}

}  // namespace engine
