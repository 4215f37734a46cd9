#include "Translator.h"

#include "AstWalk.h"
#include "ColumnTypeConversion.h"
#include "GroupByCheck.h"
#include "ImplicitConversion.h"
#include "OuterJoinRewrite.h"
#include "Parser.h"
#include "Resolver.h"
#include "RownumRewrite.h"
#include "ScalarSubqueryGuard.h"
#include "SequencePlacement.h"
#include "SqlitePrinter.h"
#include "StarExpansion.h"
#include "TextUtil.h"
#include "TypeInference.h"

namespace engine {

namespace {

// Parameters are numbered by their first occurrence; the same name (without
// regard to case) is the same parameter, as when Oracle binds by name.
std::vector<std::string> NumberParameters(Statement& statement) {
    std::vector<std::string> names;
    ForEachExpr(statement, [&](Expr& e) {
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
    RewriteOuterJoins(*statement);
    ExpandStars(*statement, catalog);
    ResolveNames(*statement, registry, t.sequences);
    CheckSequencePlacement(*statement);
    CheckGroupBy(*statement);
    RewriteRownum(*statement);
    ConvertToColumnTypes(*statement, catalog);
    ConvertImplicitly(*statement);
    if (statement->kind == StatementKind::Select)
        for (const auto& item : statement->query->first->items)
            t.columns.push_back({item.heading, InferType(*item.expr)});
    GuardScalarSubqueries(*statement);
    t.sql = PrintSqlite(*statement);
    return t;
}

}  // namespace engine
