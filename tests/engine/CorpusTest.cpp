// Every statement the module sends, in the Oracle dialect, must parse and
// translate. The statements are kept in data/module_statements.sql, each
// ended by a line holding only "/".
#include <gtest/gtest.h>

#include <map>

#include "DataError.h"
#include "OracleError.h"
#include "StatementFile.h"
#include "Translator.h"

namespace enginetest {

namespace {

// The columns of the module's own tables, which its statements select with *.
class ModuleCatalog : public engine::SchemaCatalog {
public:
    std::vector<std::string> Columns(const std::string& table) override {
        static const std::map<std::string, std::vector<std::string>> tables = {
            {"korax_ven__integracao_neogrid",
             {"ID_INTEGRACAO_NEOGRID", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "LAYOUT_INTEGRACAO", "ATIVO",
              "INTEGRACAO_NEOGRID_CAMINHO", "SIGLA_NOME_ARQUIVO"}},
            {"korax_ven__produto_neogrid",
             {"ID_PRODUTO_NEOGRID", "ID_INTEGRACAO_NEOGRID", "CODIGO_EMPRESA", "SEQUENCIAL_PRODUTO", "INTEGRACAO_ATIVA"}},
            {"korax_ven__integracao_neogrid_filiais",
             {"ID_INTEGRACAO_NEOGRID_FILIAIS", "ID_INTEGRACAO_NEOGRID", "CODIGO_FORNECEDOR"}},
            {"korax_ven__historico_neogrid",
             {"ID_HISTORICO_NEOGRID", "ID_INTEGRACAO_NEOGRID", "CODIGO_EMPRESA", "DATA_INTEGRACAO", "DATA_INICIAL",
              "DATA_FINAL", "AUTOMATICO", "CAMINHO_ARQUIVOS", "MENSAGEM_INTEGRACAO"}},
        };
        const auto found = tables.find(table);
        if (found == tables.end()) engine::ThrowOracle(942, "table or view does not exist: " + table);
        return found->second;
    }
};

engine::RoutineRegistry ErpRoutines() {
    engine::RoutineRegistry registry;
    const auto none = [](engine::RoutineContext&, const std::vector<data::Value>&) { return data::Value(); };
    for (const char* name : {"KORAX.SET_NLS_PARAMETERS", "KORAX.PKG_KORAX.SET_EMPRESA", "KORAX.PKG_KORAX.GET_EMPRESA",
                             "KORAX.PKG_KORAX.GET_NO_INSERT", "KORAX.PKG_KORAX.GET_NO_UPDATE",
                             "KORAX.PKG_KORAX.GET_NO_DELETE", "KORAX.PERMISSAO_EMPRESA", "KORAX.SO_NUMERO",
                             "KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO"})
        registry.Add(name, none);
    return registry;
}

}  // namespace

TEST(Corpus, EveryModuleStatementTranslates) {
    const auto statements = testsupport::ReadStatementFile(std::string(ENGINE_TEST_DATA) + "/module_statements.sql");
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
