// Every statement the module sends, in the Oracle dialect, must parse and
// translate. The statements are the module's own .sql files and, for those
// built elsewhere, data/module_statements.sql.
#include <gtest/gtest.h>

#include <map>

#include "DataError.h"
#include "OracleError.h"
#include "SqlLexer.h"
#include "StatementFile.h"
#include "Translator.h"

namespace enginetest {

namespace {

// The columns of the module's own tables, which its statements select with *.
class ModuleCatalog : public engine::SchemaCatalog {
public:
    std::vector<engine::CatalogColumn> Columns(const std::string& table) override {
        static const std::map<std::string, std::vector<std::string>> tables = {
            {"korax_ven__integracao_neogrid",
             {"ID_INTEGRACAO_NEOGRID", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "LAYOUT_INTEGRACAO", "ATIVO",
              "INTEGRACAO_NEOGRID_CAMINHO", "SIGLA_NOME_ARQUIVO"}},
            {"korax_ven__produto_neogrid",
             {"ID_PRODUTO_NEOGRID", "ID_INTEGRACAO_NEOGRID", "CODIGO_EMPRESA", "SEQUENCIAL_PRODUTO",
              "INTEGRACAO_ATIVA"}},
            {"korax_ven__integracao_neogrid_filiais",
             {"ID_INTEGRACAO_NEOGRID_FILIAIS", "ID_INTEGRACAO_NEOGRID", "CODIGO_FORNECEDOR"}},
            {"korax_ven__historico_neogrid",
             {"ID_HISTORICO_NEOGRID", "ID_INTEGRACAO_NEOGRID", "CODIGO_EMPRESA", "DATA_INTEGRACAO", "DATA_INICIAL",
              "DATA_FINAL", "AUTOMATICO", "CAMINHO_ARQUIVOS", "MENSAGEM_INTEGRACAO"}},
        };
        const auto found = tables.find(table);
        if (found == tables.end()) engine::ThrowOracle(942, "table or view does not exist: " + table);
        std::vector<engine::CatalogColumn> columns;
        for (const auto& name : found->second) columns.push_back({name, ""});
        return columns;
    }
};

engine::RoutineRegistry ErpRoutines() {
    engine::RoutineRegistry registry;
    const auto none = [](engine::RoutineContext&, const std::vector<data::Value>&) { return data::Value(); };
    for (const char* name :
         {"KORAX.SET_NLS_PARAMETERS", "KORAX.PKG_KORAX.SET_EMPRESA", "KORAX.PKG_KORAX.GET_EMPRESA",
          "KORAX.PKG_KORAX.GET_NO_INSERT", "KORAX.PKG_KORAX.GET_NO_UPDATE", "KORAX.PKG_KORAX.GET_NO_DELETE",
          "KORAX.PERMISSAO_EMPRESA", "KORAX.SO_NUMERO", "KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO"})
        registry.Add(name, none);
    return registry;
}

}  // namespace

TEST(Corpus, EveryModuleStatementTranslates) {
    const auto statements = testsupport::ModuleStatements();
    // the file holds the module's statements (guards against an empty or unread file)
    ASSERT_GE(statements.size(), 30u);
    const auto registry = ErpRoutines();
    ModuleCatalog catalog;
    for (const auto& sql : statements) {
        try {
            const engine::Translation t = engine::Translate(sql, registry, catalog);
            EXPECT_TRUE(!t.sql.empty() || t.kind == engine::StatementKind::SetRole) << sql;
        } catch (const data::DataError& e) {
            ADD_FAILURE() << e.what() << "\n" << sql;
        }
    }
}

}  // namespace enginetest

namespace enginetest {

TEST(Corpus, CutOrDamagedStatementsFailCleanly) {
    // Each statement the module sends, cut short, with a token left out or a
    // token doubled: the engine translates it or refuses it with its own
    // error (an ORA code and a position), never with anything else.
    const auto statements = testsupport::ModuleStatements();
    ASSERT_GE(statements.size(), 30u);
    const auto registry = ErpRoutines();
    ModuleCatalog catalog;
    int refused = 0;
    const auto translate = [&](const std::string& sql) {
        try {
            engine::Translate(sql, registry, catalog);
        } catch (const data::DataError&) {
            ++refused;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "falha imprópria: " << e.what() << "\n" << sql;
        }
    };
    for (const auto& sql : statements) {
        const auto tokens = data::Tokenize(sql);
        for (std::size_t t = 1; t + 1 < tokens.size(); t += 6) translate(sql.substr(0, tokens[t].offset));
        for (std::size_t t = 0; t + 1 < tokens.size(); t += 8) {
            const std::size_t begin = tokens[t].offset, end = tokens[t + 1].offset;
            translate(sql.substr(0, begin) + sql.substr(end));                                       // left out
            translate(sql.substr(0, end) + " " + sql.substr(begin, end - begin) + sql.substr(end));  // doubled
        }
    }
    EXPECT_GT(refused, 50);
}

}  // namespace enginetest
