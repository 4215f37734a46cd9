/*
 * Walks a statement and settles what its names stand for, changing the tree in place: a name
 * either stays a column or is replaced by a function call, and calls receive their target and, for
 * Oracle functions, a result type. Query and Block build a Scope per query block, linked outwards,
 * and Resolve works through the expressions bottom-up. Scopes hold plain pointers to FROM items,
 * so FROM lists must not change during the walk. Outer-join marks must be gone beforehand, since
 * ResolveColumn refuses any it meets.
 */
#include "Resolver.h"

#include <algorithm>
#include <cmath>

#include "FunctionTable.h"
#include "OracleError.h"
#include "TypeInference.h"

namespace engine {

namespace {

// A quoted name does not match, so "SYSDATE" in quotes stays an ordinary column.
bool IsWord(const Name& name, const char* word) { return !name.quoted && name.text == word; }

// The FROM items one block can see. Lookups continue through `outer`, which is how a correlated
// sub-query reaches the tables of the queries around it.
struct Scope {
    std::vector<const FromItem*> items;
    const Scope* outer = nullptr;

    bool HasQualifier(const std::string& name) const {
        for (const Scope* s = this; s; s = s->outer)
            for (const FromItem* item : s->items)
                if (item->Qualifier() == name) return true;
        return false;
    }
    // A FROM table named schema.table, without alias.
    bool HasTable(const std::string& schema, const std::string& table) const {
        // Items with an alias are skipped because in Oracle the alias replaces the table name:
        // after `FROM s.t x`, `s.t.c` names nothing.
        for (const Scope* s = this; s; s = s->outer)
            for (const FromItem* item : s->items)
                if (!item->alias && item->table.size() == 2 && item->table[0].text == schema &&
                    item->table[1].text == table)
                    return true;
        return false;
    }
};

class Resolver {
public:
    Resolver(const RoutineRegistry& registry, std::vector<std::string>& sequences)
        : registry_(registry), sequences_(sequences) {}

    void Statement(engine::Statement& statement) {
        switch (statement.kind) {
            case StatementKind::Select: Query(*statement.query, nullptr); break;
            case StatementKind::Insert: {
                // VALUES reads no table, so a dotted name here can match only a sequence or a
                // routine.
                Scope empty;
                for (auto& value : statement.values) Resolve(value, empty);
                if (statement.query) Query(*statement.query, nullptr);
                break;
            }
            case StatementKind::Update:
            case StatementKind::Delete: {
                // These statements have no FROM list; a local item made from the target lets
                // columns be qualified by its name or alias. It must outlive `scope`, which points
                // to it. The assigned column names themselves are not resolved.
                FromItem target;
                target.table = statement.table;
                target.alias = statement.tableAlias;
                Scope scope{{&target}, nullptr};
                for (auto& [column, value] : statement.assignments) Resolve(value, scope);
                if (statement.where) Resolve(statement.where, scope);
                break;
            }
            case StatementKind::Call: Call(*statement.call); break;
            case StatementKind::SetRole: break;
        }
    }

private:
    void Query(engine::Query& query, const Scope* outer) {
        const bool single = query.rest.empty();
        Block(*query.first, outer);
        for (auto& [op, block] : query.rest) {
            Block(*block, outer);
            if (block->items.size() != query.first->items.size())
                ThrowOracle(1789, "query block has incorrect number of result columns", block->pos);
        }
        // The ORDER BY of a single block may read that block's tables. After a set operation no
        // branch's tables are visible, only those of enclosing queries.
        Scope scope;
        scope.outer = outer;
        if (single)
            for (const auto& item : query.first->from) scope.items.push_back(&item);
        for (auto& item : query.orderBy) Resolve(item.expr, scope);
    }

    void Block(QueryBlock& block, const Scope* outer) {
        // Inline views are resolved against the outer scope, before this block's scope exists, so
        // they cannot see their neighbours in the same FROM.
        for (auto& item : block.from)
            if (item.subquery) Query(*item.subquery, outer);
        Scope scope;
        scope.outer = outer;
        for (const auto& item : block.from) scope.items.push_back(&item);
        ForEachBlockExpr(block, [&](ExprPtr& e) { Resolve(e, scope); });
    }

    // Takes the owning pointer by reference because ResolveColumn may put a different node in its
    // place.
    void Resolve(ExprPtr& e, const Scope& scope) {
        if (engine::Query* nested = NestedQuery(*e)) Query(*nested, &scope);
        // Children come first: ResolveFunction infers types from its arguments, so calls among
        // them need their result types by then.
        ForEachChild(*e, [&](ExprPtr& child) { Resolve(child, scope); });
        if (e->Is<ColumnRef>())
            ResolveColumn(e, scope);
        else if (e->Is<FunctionCall>())
            ResolveFunction(e->As<FunctionCall>());
    }

    // Builds a call that is already resolved; with `target` set, ResolveFunction leaves it alone.
    static ExprPtr EngineCall(SourcePos pos, const char* oracleName, const char* target, ValueType type) {
        auto call = std::make_unique<FunctionCall>(pos, std::vector<Name>{Name{oracleName, false}});
        call->parentheses = false;
        call->target = target;
        call->resultType = type;
        return call;
    }

    void ResolveColumn(ExprPtr& e, const Scope& scope) {
        auto& column = e->As<ColumnRef>();
        if (column.outerJoinMark) ThrowOracle(30563, "outer join operator (+) is not allowed here", column.pos);
        auto& parts = column.parts;
        if (parts.size() == 1) {
            if (IsWord(parts[0], "SYSDATE")) {
                e = EngineCall(column.pos, "SYSDATE", "ORA_SYSDATE", ValueType::Date);
            } else if (IsWord(parts[0], "LEVEL") || IsWord(parts[0], "ROWID")) {
                ThrowUnsupported(parts[0].text, column.pos);
            }
            // Any other bare name stays as written, since no column lists are consulted here;
            // ROWNUM passes through this way too.
            return;
        }
        // Tested before the table lookups, so an unquoted `t.NEXTVAL` is a sequence even when t is
        // a table in scope.
        if (IsWord(parts.back(), "NEXTVAL") || IsWord(parts.back(), "CURRVAL")) {
            const bool next = parts.back().text == "NEXTVAL";
            // All parts but the last: `S.Q.NEXTVAL` gives S and Q. The joined name is listed once,
            // however often the sequence is used.
            std::vector<Name> sequence(parts.begin(), parts.end() - 1);
            const std::string name = JoinNames(sequence);
            if (std::find(sequences_.begin(), sequences_.end(), name) == sequences_.end()) sequences_.push_back(name);
            auto call = EngineCall(column.pos, next ? "NEXTVAL" : "CURRVAL", next ? "ORA_NEXTVAL" : "ORA_CURRVAL",
                                   ValueType::Number);
            call->As<FunctionCall>().args.push_back(std::make_unique<Literal>(column.pos, Literal::Type::String, name));
            // This destroys the node that `column` and `parts` refer to, so neither may be read
            // afterwards.
            e = std::move(call);
            return;
        }
        if (parts.size() == 3 && scope.HasTable(parts[0].text, parts[1].text)) {
            parts.erase(parts.begin());  // schema.table.column: the table is its own qualifier
            return;
        }
        // A table in scope wins over a routine: with `FROM t p`, `p.f` stays a column even if a
        // routine of that name is registered.
        if (parts.size() == 2 && scope.HasQualifier(parts[0].text)) return;
        const std::string name = JoinNames(parts);
        if (parts.size() > 3) ThrowOracle(904, QuotedNames(parts) + ": invalid identifier", column.pos);
        // A name that matches no routine either is left as it is, without an error.
        if (registry_.Find(name)) {
            auto call = std::make_unique<FunctionCall>(column.pos, parts);
            call->parentheses = false;
            call->target = name;
            call->targetQuoted = true;
            e = std::move(call);
        }
    }

    void ResolveFunction(FunctionCall& f) {
        if (!f.target.empty() || f.name.empty()) return;
        const std::string name = JoinNames(f.name);
        // Only a bare unquoted name can be an Oracle function. That table is asked before the
        // registry, so it hides a routine of the same name.
        if (f.name.size() == 1 && !f.name[0].quoted) {
            if (const FunctionDefinition* def = FindOracleFunction(name)) {
                // The star counts as one argument, so COUNT(*) has count 1. A negative maxArgs
                // means no upper limit.
                const int count = static_cast<int>(f.args.size()) + (f.starArg ? 1 : 0);
                if (f.starArg && name != "COUNT") ThrowOracle(936, "missing expression: " + name + "(*)", f.pos);
                if (count < def->minArgs || (def->maxArgs >= 0 && count > def->maxArgs))
                    ThrowOracle(909, "invalid number of arguments: " + name, f.pos);
                if (def->form == FunctionForm::Ranking && !f.over)
                    ThrowOracle(30484, "missing window specification for this function: " + name, f.pos);
                if (f.over && def->form != FunctionForm::Ranking && def->form != FunctionForm::Aggregate)
                    ThrowUnsupported(name + " com OVER", f.pos);
                if (f.distinct && def->form != FunctionForm::Aggregate) ThrowUnsupported("DISTINCT em " + name, f.pos);
                if (f.distinct && f.over) ThrowUnsupported("DISTINCT em função analítica", f.pos);
                f.target = def->target;
                f.resultType = def->result;
                // The first argument with a known type decides: Unknown, Number, Date gives
                // Number. A result type already set by the definition is kept.
                if (def->flags & kResultFromArguments)
                    for (const auto& arg : f.args)
                        if (f.resultType == ValueType::Unknown) f.resultType = InferType(*arg);
                // Comes last so that a date as first argument overrides the type chosen above.
                if ((def->flags & kDateFromFirstArgument) && !f.args.empty() &&
                    InferType(*f.args[0]) == ValueType::Date)
                    f.resultType = ValueType::Date;
                return;
            }
        }
        if (registry_.Find(name)) {
            if (f.over || f.distinct || f.starArg) ThrowUnsupported("rotina " + name + " como função analítica", f.pos);
            f.target = name;
            f.targetQuoted = true;
            return;
        }
        ThrowOracle(904, QuotedNames(f.name) + ": invalid identifier", f.pos);
    }

    void Call(FunctionCall& call) {
        const std::string name = JoinNames(call.name);
        // The name is checked before the arguments, so an unknown routine is reported ahead of
        // errors inside them. Oracle's own functions are not considered for a CALL.
        if (!registry_.Find(name))
            ThrowOracle(6550, "line " + std::to_string(call.pos.line) + ", column " + std::to_string(call.pos.column) +
                                  ": PLS-00201: identifier '" + name + "' must be declared");
        Scope empty;
        for (auto& arg : call.args) Resolve(arg, empty);
        call.target = name;
        call.targetQuoted = true;
    }

    const RoutineRegistry& registry_;
    std::vector<std::string>& sequences_;
};

}  // namespace

void ResolveNames(Statement& statement, const RoutineRegistry& registry, std::vector<std::string>& sequences) {
    Resolver(registry, sequences).Statement(statement);
}

}  // namespace engine
