/*
 * Finds which ERP tables, columns and routines a set of SQL statements uses, by parsing them and
 * walking their trees. ObjectsOf takes each statement through the parser, the outer-join rewrite,
 * the expansion of * and the binding of names, in that order, then hands the tree to one
 * Collector. The Collector descends through queries, blocks and expressions and adds what it meets
 * to a StatementObjects shared by all the statements. A chain of Scope objects, from the innermost
 * query outwards, decides which table a column belongs to.
 */
#include "ModuleDependencies.h"

#include "AstWalk.h"
#include "ConsoleStatements.h"
#include "DataError.h"
#include "ErpRoutines.h"
#include "HistoryStatements.h"
#include "OuterJoinRewrite.h"
#include "Parser.h"
#include "PhysicalNames.h"
#include "Resolver.h"
#include "Schema.h"
#include "StarExpansion.h"
#include "Statements.h"
#include "TextUtil.h"

namespace app {

namespace {

using TableKey = std::pair<std::string, std::string>;

// The FROM items one query level can name, linked to the level around it. Both pointers are
// borrowed, from the parsed tree and from the caller's stack, so a Scope must not outlive the call
// that built it.
struct Scope {
    std::vector<const engine::FromItem*> items;
    const Scope* outer = nullptr;
};

// A FROM item that names a table (not an inline view, not DUAL), as its key.
bool TableOf(const engine::FromItem& item, TableKey& key) {
    // Only a name of exactly two parts, schema and table, makes a key. On false, `key` is left as
    // it was.
    if (item.subquery || item.IsDual() || item.table.size() != 2) return false;
    key = {data::UpperAscii(item.table[0].text), data::UpperAscii(item.table[1].text)};
    return true;
}

// The ERP's tables as the schema description declares them, for the
// engine's expansion of * (which names tables as the embedded database does).
class DescriptionCatalog : public engine::SchemaCatalog {
public:
    // Goes through the whole description, building each table's physical name to compare it with
    // the one asked for. The columns come back in the description's order.
    std::vector<engine::CatalogColumn> Columns(const std::string& physicalTable) override {
        for (const auto& table : erp::Tables()) {
            if (!data::EqualsIgnoreCase(erp::PhysicalTableName(table.schema, table.name), physicalTable)) continue;
            std::vector<engine::CatalogColumn> columns;
            for (const auto& column : table.columns)
                columns.push_back({data::UpperAscii(column.name), std::string(column.type)});
            return columns;
        }
        // ObjectsOf catches this error, puts the statement's name before it and keeps the code
        // 942.
        throw data::EngineError("ORA-00942: table or view does not exist: " + physicalTable, 942);
    }
};

// Gathers the objects of one statement after another into the same result. Since that result is a
// map of sets, a table or column met twice is kept once, and a table stays listed even when no
// column of it is named.
class Collector {
public:
    explicit Collector(StatementObjects& objects) : objects_(objects) {}

    void Statement(engine::Statement& statement) {
        Scope empty;
        switch (statement.kind) {
            case engine::StatementKind::Select: Query(*statement.query, nullptr); break;
            case engine::StatementKind::Insert: {
                // The column list of an INSERT belongs to its target, so it is recorded without
                // looking the names up. The values are visited with an empty scope because no
                // table is in view there.
                auto& columns = Table(statement.table);
                for (const auto& column : statement.columns) columns.insert(data::UpperAscii(column.text));
                for (auto& value : statement.values) Visit(value, empty);
                if (statement.query) Query(*statement.query, nullptr);
                break;
            }
            case engine::StatementKind::Update:
            case engine::StatementKind::Delete: {
                // The target is dressed up as a FROM item, so that columns in the SET values and
                // in WHERE are resolved as in a query, by alias too. It lives on the stack and
                // must stay declared before the scope that points to it.
                engine::FromItem target;
                target.table = statement.table;
                target.alias = statement.tableAlias;
                // Lists the table even when nothing else names a column of it, as in a DELETE
                // without WHERE.
                Table(statement.table);
                Scope scope{{&target}, nullptr};
                for (auto& [column, value] : statement.assignments) {
                    // An assigned column can only be the target's, so it is recorded even if the
                    // description lacks it.
                    Table(statement.table).insert(data::UpperAscii(column.text));
                    Visit(value, scope);
                }
                if (statement.where) Visit(statement.where, scope);
                break;
            }
            case engine::StatementKind::Call:
                // The called routine is recorded here because the call hangs directly on the
                // statement; Visit sees only its arguments.
                Routine(*statement.call);
                for (auto& arg : statement.call->args) Visit(arg, empty);
                break;
            case engine::StatementKind::SetRole: break;
        }
    }

private:
    // Gives the column set of a statement's target, creating the entry on first use. A target
    // without its schema raises an error, since there would be no key to file it under. The
    // reference stays valid while other tables are added, as std::map does not move its elements.
    std::set<std::string>& Table(const std::vector<engine::Name>& parts) {
        engine::FromItem item;
        item.table = parts;
        TableKey key;
        if (!TableOf(item, key))
            throw data::DataError("Tabela sem esquema num comando do módulo: " + engine::JoinNames(parts));
        return objects_.tables[key];
    }

    // Each block of a UNION or similar sees the enclosing query but not its sibling blocks.
    void Query(engine::Query& query, const Scope* outer) {
        Block(*query.first, outer);
        for (auto& [op, block] : query.rest) Block(*block, outer);
        Scope scope;
        scope.outer = outer;
        // ORDER BY sees the FROM items only when there is a single block. After a set operator it
        // sorts the combined result, so no block's tables are offered.
        if (query.rest.empty())
            for (const auto& item : query.first->from) scope.items.push_back(&item);
        for (auto& item : query.orderBy) Visit(item.expr, scope);
    }

    void Block(engine::QueryBlock& block, const Scope* outer) {
        Scope scope;
        scope.outer = outer;
        for (auto& item : block.from) {
            // An inline view gets `outer`, not `scope`: it cannot name the other items of the FROM
            // clause it stands in.
            if (item.subquery) Query(*item.subquery, outer);
            TableKey key;
            if (TableOf(item, key)) objects_.tables[key];
            scope.items.push_back(&item);
        }
        // Runs after the loop has gathered all the FROM items, so an expression can name any of
        // them whatever their order.
        engine::ForEachBlockExpr(block, [&](engine::ExprPtr& e) { Visit(e, scope); });
    }

    // A query nested in an expression takes this scope as its outer one, which lets a correlated
    // subquery reach the tables around it. The child expressions stay in the same scope.
    void Visit(engine::ExprPtr& e, const Scope& scope) {
        if (engine::Query* nested = engine::NestedQuery(*e)) Query(*nested, &scope);
        engine::ForEachChild(*e, [&](engine::ExprPtr& child) { Visit(child, scope); });
        if (e->Is<engine::FunctionCall>()) Routine(e->As<engine::FunctionCall>());
        if (e->Is<engine::ColumnRef>()) Column(e->As<engine::ColumnRef>(), scope);
    }

    // Name resolution marks a call of the ERP's routines by its quoted target.
    void Routine(const engine::FunctionCall& call) {
        // A name of one part is left out even when marked.
        if (call.targetQuoted && call.name.size() > 1) objects_.routines.insert(engine::JoinNames(call.name));
    }

    // Climbs from the innermost scope outwards and stops at the first level that settles the
    // column. In SELECT 1 FROM S.A a WHERE EXISTS (SELECT 1 FROM S.B b WHERE b.K = a.K), b.K is
    // settled inside; for a.K no inner item matches, so the loop moves out and files K under S.A.
    // A name that no level settles, such as a select-list alias in ORDER BY, is dropped without an
    // error.
    void Column(const engine::ColumnRef& column, const Scope& scope) {
        const std::string name = data::UpperAscii(column.parts.back().text);
        // Unqualified ROWNUM is Oracle's row counter, not a column of a table.
        if (column.parts.size() == 1 && name == "ROWNUM") return;
        for (const Scope* s = &scope; s; s = s->outer) {
            // The FROM items the reference may name: those of its qualifier,
            // else every one; a qualifier two tables share (the statements
            // give one alias to tables without a column in common) is told
            // by which of them has the column, as Oracle tells it.
            std::vector<const engine::FromItem*> named;
            // The qualifier is the part just before the column: T in both T.C and S.T.C.
            for (const auto* item : s->items)
                if (column.parts.size() == 1 || item->Qualifier() == column.parts[column.parts.size() - 2].text)
                    named.push_back(item);
            std::vector<TableKey> having, tables;
            bool view = false;
            for (const auto* item : named) {
                TableKey key;
                if (!TableOf(*item, key)) {
                    // Remembers that the name may refer to an inline view, which has no key. DUAL
                    // has none either but does not count as a view.
                    view = view || item->subquery != nullptr;
                    continue;
                }
                // `tables` takes every table the reference may mean, `having` only those the
                // description gives the column.
                tables.push_back(key);
                const auto* table = erp::FindTable(key.first, key.second);
                if (table && erp::FindColumn(*table, name)) having.push_back(key);
            }
            // A qualified column of a table the description does not give it is read all the same.
            if (having.empty() && column.parts.size() > 1) having = tables;
            // An unqualified column that two tables of the level both have is recorded for both.
            for (const auto& key : having) objects_.tables[key].insert(name);
            // An inline view's column is its own query's business.
            if (!having.empty() || (column.parts.size() > 1 && view)) return;
        }
    }

    // Borrowed: the result must outlive the Collector.
    StatementObjects& objects_;
};

}  // namespace

// The names matter beyond listing: ObjectsOf puts them in its errors to tell which statement
// failed.
std::vector<ModuleStatement> ModuleStatements() {
    namespace g = generation::statements;
    // Sample keys for the pickers, whose keys are written into their text.
    constexpr double kSampleKey = 1;
    return {
        {"Q_EmpresaSelecionada", g::Q_EmpresaSelecionada()},
        {"Q_historico", g::Q_historico()},
        {"Q_Cabecalho", g::Q_Cabecalho()},
        {"Q_CabecalhoMovimento", g::Q_CabecalhoMovimento()},
        {"Q_Fim", g::Q_Fim()},
        {"Q_Produto", g::Q_Produto()},
        {"Q_CDS", g::Q_CDS()},
        {"Q_PosicaoEstoque", g::Q_PosicaoEstoque()},
        {"Q_Vendas", g::Q_Vendas()},
        {"Q_Clientes", g::Q_Clientes()},
        {"Q_ResumoVendas", g::Q_ResumoVendas()},
        {"Q_MTrixv11CabecalhoVenda", g::Q_MTrixv11CabecalhoVenda()},
        {"Q_MTrixv11MovimentoVenda", g::Q_MTrixv11MovimentoVenda()},
        {"Q_MTrixv11CabecalhoEstoque", g::Q_MTrixv11CabecalhoEstoque()},
        {"Q_MTrixv11MovimentoEstoque", g::Q_MTrixv11MovimentoEstoque()},
        {"Q_MTrixv11CabecalhoClientes", g::Q_MTrixv11CabecalhoClientes()},
        {"Q_MTrixv11MovimentoClientes", g::Q_MTrixv11MovimentoClientes()},
        {"Q_MTrixv11CabecalhoForcaVendas", g::Q_MTrixv11CabecalhoForcaVendas()},
        {"Q_MTrixv11MovimentoForcaVendas", g::Q_MTrixv11MovimentoForcaVendas()},
        {"Q_MTrixv11CabecalhoProduto", g::Q_MTrixv11CabecalhoProduto()},
        {"Q_MTrixv11IdentificacaoProduto", g::Q_MTrixv11IdentificacaoProduto()},
        {"Q_MTrixv11MovimentoProduto", g::Q_MTrixv11MovimentoProduto()},
        {"ListaIntegracoes", console::ListaIntegracoes()},
        {"ProdutosIntegracao", console::ProdutosIntegracao()},
        {"FiliaisIntegracao", console::FiliaisIntegracao()},
        {"HistoricoIntegracao", console::HistoricoIntegracao()},
        {"PesquisaFornecedor", console::PesquisaFornecedor()},
        {"PesquisaProduto", console::PesquisaProduto(kSampleKey, kSampleKey)},
        {"PesquisaFilial", console::PesquisaFilial(kSampleKey)},
        {"HistoricoExecucoes", statements::HistoricoExecucoes()},
        {"HistoricoIntegracoes", statements::HistoricoIntegracoes()},
        {"HistoricoPeriodosCobertos", statements::HistoricoPeriodosCobertos()},
    };
}

// One failing statement ends the whole run with an exception, so a caller never gets a partial
// result.
StatementObjects ObjectsOf(const std::vector<ModuleStatement>& statements) {
    engine::RoutineRegistry registry;
    erp::RegisterErpRoutines(registry);
    DescriptionCatalog catalog;
    StatementObjects objects;
    Collector collector(objects);
    for (const auto& statement : statements) {
        try {
            // The engine's first passes, up to the names bound.
            auto parsed = engine::ParseStatement(statement.text);
            engine::RewriteOuterJoins(*parsed);
            // Comes before the names are bound and collected, so the columns that * stands for are
            // counted like written ones.
            engine::ExpandStars(*parsed, catalog);
            // Filled by the name resolution and then dropped, as StatementObjects has no place for
            // sequences.
            std::vector<std::string> sequences;
            engine::ResolveNames(*parsed, registry, sequences);
            collector.Statement(*parsed);
        } catch (const data::EngineError& error) {
            throw data::EngineError("comando " + statement.name + ": " + error.what(), error.Code());
        }
    }
    return objects;
}

}  // namespace app
