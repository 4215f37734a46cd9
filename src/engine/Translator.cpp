#include "Translator.h"

#include "OracleError.h"
#include "Parser.h"
#include "Resolver.h"
#include "SqlitePrinter.h"
#include "TextUtil.h"

namespace engine {

namespace {

void VisitQuery(Query& query, const std::function<void(Expr&)>& visit);

void VisitExpr(Expr& e, const std::function<void(Expr&)>& visit) {
    visit(e);
    ForEachChild(e, [&](ExprPtr& child) { VisitExpr(*child, visit); });
    if (Query* nested = NestedQuery(e)) VisitQuery(*nested, visit);
}

void VisitBlock(QueryBlock& block, const std::function<void(Expr&)>& visit) {
    for (auto& item : block.items)
        if (item.expr) VisitExpr(*item.expr, visit);
    for (auto& from : block.from)
        if (from.subquery) VisitQuery(*from.subquery, visit);
    if (block.where) VisitExpr(*block.where, visit);
    for (auto& g : block.groupBy) VisitExpr(*g, visit);
    if (block.having) VisitExpr(*block.having, visit);
}

void VisitQuery(Query& query, const std::function<void(Expr&)>& visit) {
    VisitBlock(*query.first, visit);
    for (auto& [op, block] : query.rest) VisitBlock(*block, visit);
    for (auto& item : query.orderBy) VisitExpr(*item.expr, visit);
}

// Every expression of the statement in the order it was written.
void VisitStatement(Statement& s, const std::function<void(Expr&)>& visit) {
    for (auto& [column, value] : s.assignments) VisitExpr(*value, visit);
    for (auto& value : s.values) VisitExpr(*value, visit);
    if (s.query) VisitQuery(*s.query, visit);
    if (s.where) VisitExpr(*s.where, visit);
    if (s.call) VisitExpr(*s.call, visit);
}

// Parameters are numbered by their first occurrence; the same name (without
// regard to case) is the same parameter, as when Oracle binds by name.
std::vector<std::string> NumberParameters(Statement& statement) {
    std::vector<std::string> names;
    VisitStatement(statement, [&](Expr& e) {
        if (!e.Is<Parameter>()) return;
        auto& p = e.As<Parameter>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (data::EqualsIgnoreCase(names[i], p.name)) {
                p.index = static_cast<int>(i + 1);
                return;
            }
        }
        names.push_back(p.name);
        p.index = static_cast<int>(names.size());
    });
    return names;
}

}  // namespace

Translation Translate(std::string_view oracleSql, const RoutineRegistry& registry, SchemaCatalog& catalog) {
    auto statement = ParseStatement(oracleSql);
    Translation t;
    t.kind = statement->kind;
    if (statement->kind == StatementKind::SetRole) {
        t.role = statement->role;
        t.secret = statement->secret;
        return t;
    }
    t.parameters = NumberParameters(*statement);
    ResolveStatement(*statement, registry, catalog, t.sequences);
    if (statement->kind == StatementKind::Select)
        for (const auto& item : statement->query->first->items)
            t.columns.push_back({item.heading, InferType(*item.expr)});
    t.sql = PrintSqlite(*statement);
    return t;
}

std::shared_ptr<const Translation> TranslationCache::Get(const std::string& oracleSql, const RoutineRegistry& registry,
                                                         SchemaCatalog& catalog) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = entries_.find(oracleSql);
        if (found != entries_.end()) return found->second;
    }
    auto translation = std::make_shared<const Translation>(Translate(oracleSql, registry, catalog));
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.emplace(oracleSql, std::move(translation)).first->second;
}

void TranslationCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

}  // namespace engine
