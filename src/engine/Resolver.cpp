#include "Resolver.h"

#include <algorithm>
#include <cmath>

#include "Decimal.h"
#include "FunctionTable.h"
#include "GroupByCheck.h"
#include "OracleError.h"
#include "OuterJoinRewrite.h"
#include "SchemaNaming.h"
#include "TextUtil.h"

namespace engine {

namespace {

bool IsDual(const FromItem& item) {
    return !item.subquery && ((item.table.size() == 1 && item.table[0].text == "DUAL") ||
                              (item.table.size() == 2 && item.table[0].text == "SYS" && item.table[1].text == "DUAL"));
}

bool IsWord(const Name& name, const char* word) { return !name.quoted && name.text == word; }

std::string QuotedParts(const std::vector<Name>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "\"" : ".\"") + part.text + "\"";
    return out;
}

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
        for (const Scope* s = this; s; s = s->outer)
            for (const FromItem* item : s->items)
                if (!item->alias && item->table.size() == 2 && item->table[0].text == schema &&
                    item->table[1].text == table)
                    return true;
        return false;
    }
};

std::vector<std::string> OutputNames(const Query& query) {
    std::vector<std::string> names;
    for (const auto& item : query.first->items) names.push_back(item.heading);
    return names;
}

class Resolver {
public:
    Resolver(const RoutineRegistry& registry, SchemaCatalog& catalog, std::vector<std::string>& sequences)
        : registry_(registry), catalog_(catalog), sequences_(sequences) {}

    void Statement(engine::Statement& statement) {
        switch (statement.kind) {
            case StatementKind::Select: Query(*statement.query, nullptr); break;
            case StatementKind::Insert: {
                Scope empty;
                for (auto& value : statement.values) Resolve(value, empty);
                if (statement.query) Query(*statement.query, nullptr);
                break;
            }
            case StatementKind::Update:
            case StatementKind::Delete: {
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
        Block(*query.first, outer, single && !query.orderBy.empty());
        for (auto& [op, block] : query.rest) {
            Block(*block, outer, false);
            if (block->items.size() != query.first->items.size())
                ThrowOracle(1789, "query block has incorrect number of result columns", block->pos);
        }
        Scope scope;
        scope.outer = outer;
        if (single)
            for (const auto& item : query.first->from) scope.items.push_back(&item);
        for (auto& item : query.orderBy) Resolve(item.expr, scope);
    }

    void Block(QueryBlock& block, const Scope* outer, bool queryOrdered) {
        for (auto& item : block.from)
            if (item.subquery) Query(*item.subquery, outer);
        RewriteOuterJoins(block);
        RewriteRownum(block, queryOrdered);
        ExpandStars(block);
        Scope scope;
        scope.outer = outer;
        for (const auto& item : block.from) scope.items.push_back(&item);
        ForEachBlockExpr(block, [&](ExprPtr& e) { Resolve(e, scope); });
        CheckGroupBy(block);
    }

    std::vector<std::string> ColumnsOf(const FromItem& item) {
        if (item.subquery) return OutputNames(*item.subquery);
        if (IsDual(item)) return {"DUMMY"};
        std::vector<std::string> parts;
        for (const auto& part : item.table) parts.push_back(part.text);
        return catalog_.Columns(SqliteTableName(parts));
    }

    void ExpandStars(QueryBlock& block) {
        std::vector<SelectItem> items;
        for (auto& item : block.items) {
            if (!item.star) {
                items.push_back(std::move(item));
                continue;
            }
            std::vector<const FromItem*> sources;
            for (const auto& from : block.from) {
                if (item.starQualifier.empty()) {
                    sources.push_back(&from);
                } else if (item.starQualifier.size() == 1 ? from.Qualifier() == item.starQualifier[0].text
                                                          : (!from.alias && from.table.size() == 2 &&
                                                             from.table[0].text == item.starQualifier[0].text &&
                                                             from.table[1].text == item.starQualifier[1].text)) {
                    sources.push_back(&from);
                    break;
                }
            }
            if (sources.empty())
                ThrowOracle(904, QuotedParts(item.starQualifier) + ": invalid identifier", item.pos);
            for (const FromItem* from : sources) {
                for (const auto& column : ColumnsOf(*from)) {
                    SelectItem expanded;
                    expanded.pos = item.pos;
                    std::vector<Name> parts;
                    if (!from->Qualifier().empty()) parts.push_back(Name{from->Qualifier(), true});
                    parts.push_back(Name{column, true});
                    expanded.expr = std::make_unique<ColumnRef>(item.pos, std::move(parts));
                    expanded.heading = from->subquery ? column : data::UpperAscii(column);
                    items.push_back(std::move(expanded));
                }
            }
        }
        block.items = std::move(items);
    }

    void Resolve(ExprPtr& e, const Scope& scope) {
        if (engine::Query* nested = NestedQuery(*e)) Query(*nested, &scope);
        ForEachChild(*e, [&](ExprPtr& child) { Resolve(child, scope); });
        if (e->Is<ColumnRef>())
            ResolveColumn(e, scope);
        else if (e->Is<FunctionCall>())
            ResolveFunction(e->As<FunctionCall>());
    }

    static ExprPtr EngineCall(SourcePos pos, const char* oracleName, const char* target, ValueType type) {
        auto call = std::make_unique<FunctionCall>(pos, std::vector<Name>{Name{oracleName, false}});
        call->parentheses = false;
        call->target = target;
        call->resultType = type;
        return call;
    }

    void ResolveColumn(ExprPtr& e, const Scope& scope) {
        auto& column = e->As<ColumnRef>();
        if (column.outerJoinMark)
            ThrowOracle(30563, "outer join operator (+) is not allowed here", column.pos);
        auto& parts = column.parts;
        if (parts.size() == 1) {
            if (IsWord(parts[0], "SYSDATE")) {
                e = EngineCall(column.pos, "SYSDATE", "ORA_SYSDATE", ValueType::Date);
            } else if (IsWord(parts[0], "ROWNUM")) {
                ThrowUnsupported("ROWNUM fora de uma condição ROWNUM = 1, ROWNUM <= n ou ROWNUM < n no WHERE",
                                 column.pos);
            } else if (IsWord(parts[0], "LEVEL") || IsWord(parts[0], "ROWID")) {
                ThrowUnsupported(parts[0].text, column.pos);
            }
            return;
        }
        if (IsWord(parts.back(), "NEXTVAL") || IsWord(parts.back(), "CURRVAL")) {
            const bool next = parts.back().text == "NEXTVAL";
            std::vector<Name> sequence(parts.begin(), parts.end() - 1);
            const std::string name = JoinNames(sequence);
            if (std::find(sequences_.begin(), sequences_.end(), name) == sequences_.end()) sequences_.push_back(name);
            auto call = EngineCall(column.pos, next ? "NEXTVAL" : "CURRVAL", next ? "ORA_NEXTVAL" : "ORA_CURRVAL",
                                   ValueType::Number);
            call->As<FunctionCall>().args.push_back(std::make_unique<Literal>(column.pos, Literal::Type::String, name));
            e = std::move(call);
            return;
        }
        if (parts.size() == 3 && scope.HasTable(parts[0].text, parts[1].text)) {
            parts.erase(parts.begin());  // schema.table.column: the table is its own qualifier
            return;
        }
        if (parts.size() == 2 && scope.HasQualifier(parts[0].text)) return;
        const std::string name = JoinNames(parts);
        if (parts.size() > 3) ThrowOracle(904, QuotedParts(parts) + ": invalid identifier", column.pos);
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
        if (f.name.size() == 1 && !f.name[0].quoted) {
            if (const OracleFunction* def = FindOracleFunction(name)) {
                const int count = static_cast<int>(f.args.size()) + (f.starArg ? 1 : 0);
                if (f.starArg && name != "COUNT") ThrowOracle(936, "missing expression: " + name + "(*)", f.pos);
                if (count < def->minArgs || (def->maxArgs >= 0 && count > def->maxArgs))
                    ThrowOracle(909, "invalid number of arguments: " + name, f.pos);
                if (def->form == FunctionForm::Ranking && !f.over)
                    ThrowOracle(30484, "missing window specification for this function: " + name, f.pos);
                if (f.over && def->form != FunctionForm::Ranking && def->form != FunctionForm::Aggregate)
                    ThrowUnsupported(name + " com OVER", f.pos);
                if (f.distinct && def->form != FunctionForm::Aggregate)
                    ThrowUnsupported("DISTINCT em " + name, f.pos);
                if (f.distinct && f.over) ThrowUnsupported("DISTINCT em função analítica", f.pos);
                f.target = def->target;
                f.resultType = def->result;
                if (def->resultFromArgument)
                    for (const auto& arg : f.args)
                        if (f.resultType == ValueType::Unknown) f.resultType = InferType(*arg);
                if (def->dateFromFirstArgument && !f.args.empty() && InferType(*f.args[0]) == ValueType::Date)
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
        ThrowOracle(904, QuotedParts(f.name) + ": invalid identifier", f.pos);
    }

    void Call(FunctionCall& call) {
        const std::string name = JoinNames(call.name);
        if (!registry_.Find(name))
            ThrowOracle(6550, "line " + std::to_string(call.pos.line) + ", column " + std::to_string(call.pos.column) +
                                  ": PLS-00201: identifier '" + name + "' must be declared");
        Scope empty;
        for (auto& arg : call.args) Resolve(arg, empty);
        call.target = name;
        call.targetQuoted = true;
    }

    const RoutineRegistry& registry_;
    SchemaCatalog& catalog_;
    std::vector<std::string>& sequences_;
};

bool IsRownum(const Expr& e) {
    return e.Is<ColumnRef>() && e.As<ColumnRef>().parts.size() == 1 && IsWord(e.As<ColumnRef>().parts[0], "ROWNUM");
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
        if (op == "<") op = ">";
        else if (op == ">") op = "<";
        else if (op == "<=") op = ">=";
        else if (op == ">=") op = "<=";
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
    if (op == "<=") return std::max<std::int64_t>(0, Floor(*value).ToInteger().value_or(0));
    if (op == "<") return std::max<std::int64_t>(0, Ceil(*value).ToInteger().value_or(1) - 1);
    return std::nullopt;
}

}  // namespace

void RewriteRownum(QueryBlock& block, bool queryOrdered) {
    if (!block.where) return;
    std::vector<ExprPtr> kept;
    bool limited = false;
    SourcePos at;
    for (auto& term : SplitConjuncts(std::move(block.where))) {
        if (const auto limit = RownumLimit(*term)) {
            block.limit = block.limit ? std::min(*block.limit, *limit) : *limit;
            limited = true;
            at = term->pos;
            continue;
        }
        kept.push_back(std::move(term));
    }
    block.where = JoinConjuncts(std::move(kept));
    if (limited && (block.distinct || !block.groupBy.empty() || block.having || queryOrdered))
        ThrowUnsupported("ROWNUM na mesma consulta que DISTINCT, GROUP BY ou ORDER BY", at);
}

ValueType InferType(const Expr& e) {
    switch (e.kind) {
        case NodeKind::Literal:
            switch (e.As<Literal>().type) {
                case Literal::Type::Number: return ValueType::Number;
                case Literal::Type::String: return ValueType::Text;
                case Literal::Type::Date: return ValueType::Date;
                case Literal::Type::Null: return ValueType::Unknown;
            }
            return ValueType::Unknown;
        case NodeKind::FunctionCall: return e.As<FunctionCall>().resultType;
        case NodeKind::Binary: {
            const auto& b = e.As<Binary>();
            if (b.op == "||") return ValueType::Text;
            if (b.op == "*" || b.op == "/") return ValueType::Number;
            if (b.op == "+" || b.op == "-") {
                const ValueType l = InferType(*b.left), r = InferType(*b.right);
                if (l == ValueType::Date && r == ValueType::Date) return ValueType::Number;
                if (l == ValueType::Date || r == ValueType::Date) return ValueType::Date;
                return ValueType::Number;
            }
            return ValueType::Unknown;
        }
        case NodeKind::Unary: return e.As<Unary>().op == "NOT" ? ValueType::Unknown : InferType(*e.As<Unary>().operand);
        case NodeKind::Case: {
            const auto& c = e.As<Case>();
            for (const auto& [when, then] : c.whens)
                if (const ValueType t = InferType(*then); t != ValueType::Unknown) return t;
            return c.elseExpr ? InferType(*c.elseExpr) : ValueType::Unknown;
        }
        case NodeKind::SubQuery: {
            const auto& q = *e.As<SubQuery>().query;
            return q.first->items.empty() || !q.first->items[0].expr ? ValueType::Unknown
                                                                       : InferType(*q.first->items[0].expr);
        }
        default: return ValueType::Unknown;
    }
}

void ResolveStatement(Statement& statement, const RoutineRegistry& registry, SchemaCatalog& catalog,
                      std::vector<std::string>& sequences) {
    Resolver(registry, catalog, sequences).Statement(statement);
}

}  // namespace engine
