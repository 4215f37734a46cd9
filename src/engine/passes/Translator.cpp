#include "Translator.h"

#include "ColumnTypeConversion.h"
#include "DuplicateAliases.h"
#include "GroupByCheck.h"
#include "ImplicitConversion.h"
#include "OuterJoinRewrite.h"
#include "ParameterNumbering.h"
#include "Parser.h"
#include "Resolver.h"
#include "RownumRewrite.h"
#include "ScalarSubqueryGuard.h"
#include "SequencePlacement.h"
#include "SqlPrinter.h"
#include "StarExpansion.h"
#include "TypeInference.h"
#include "TypedColumns.h"

namespace engine {

Translation Translate(std::string_view oracleSql, const RoutineRegistry& registry, SchemaCatalog& catalog,
                      Target target) {
    auto statement = ParseStatement(oracleSql);
    Translation t;
    t.kind = statement->kind;
    if (statement->kind == StatementKind::SetRole) {
        t.role = statement->role;
        t.secret = statement->secret;
        return t;
    }
    // The passes in order, each over the whole tree: names are bound once
    // (+) is gone and * is expanded; the checks that compare columns run
    // before ROWNUM moves columns into a view; conversions come last, so that
    // they see every value where it ends up; the printer only prints.
    t.parameters = NumberParameters(*statement);
    RewriteOuterJoins(*statement);
    ExpandStars(*statement, catalog);
    ResolveNames(*statement, registry, t.sequences);
    CheckSequencePlacement(*statement);
    CheckGroupBy(*statement);
    RewriteRownum(*statement);
    ConvertToColumnTypes(*statement, catalog);
    MarkColumnTypes(*statement, catalog);
    ConvertImplicitly(*statement);
    if (statement->kind == StatementKind::Select)
        for (const auto& item : statement->query->first->items)
            t.columns.push_back({item.heading, InferType(*item.expr)});
    const Dialect& dialect = DialectOf(target);
    if (dialect.separateDuplicateAliases) SeparateDuplicateAliases(*statement, catalog);
    if (dialect.guardScalarSubqueries) GuardScalarSubqueries(*statement);
    Print(*statement, dialect, t);
    return t;
}

}  // namespace engine
