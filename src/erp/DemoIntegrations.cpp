#include <filesystem>
#include <string>

#include "DemoWorld.h"
#include "ErpError.h"
#include "SystemErrorText.h"
#include "TableInserter.h"

namespace erp::demo {

namespace {

struct Integration {
    int id;
    int company;
    int supplier;
    const char* layout;
    int active;
    const char* tag;
    std::vector<int> branches;  // supplier records of the firm's other establishments
    bool withProducts;
};

// One active integration of each layout per trading company, an inactive one
// and one without products (neither is ever generated).
const std::vector<Integration>& Integrations() {
    static const std::vector<Integration> integrations = {
        {1, 1, 101, "N", 1, "HB", {3, 4}, true}, {2, 1, 103, "Mv11", 1, "SA", {}, true},
        {3, 2, 101, "N", 1, "HBNE", {5}, true},  {4, 2, 105, "Mv11", 0, "RC", {}, true},
        {5, 1, 104, "N", 1, "VV", {}, false},
    };
    return integrations;
}

std::string FolderOf(const std::filesystem::path& outputFolder, const Integration& integration) {
    const std::filesystem::path folder =
        outputFolder / ("integracao_" + std::to_string(integration.id) + "_" + integration.tag);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw ErpError("Não foi possível criar a pasta " + folder.string() + ": " + data::SystemErrorText(error));
    // The run joins folder and file name as they stand, so the folder ends with its separator.
    return folder.string() + std::string(1, std::filesystem::path::preferred_separator);
}

}  // namespace

void WriteIntegrations(sqlite3* db, const World& world, const std::filesystem::path& outputFolder) {
    TableInserter integrations(db, "korax_ven", "integracao_neogrid",
                               {"id_integracao_neogrid", "codigo_empresa", "codigo_fornecedor", "layout_integracao",
                                "ativo", "integracao_neogrid_caminho", "sigla_nome_arquivo"});
    TableInserter products(
        db, "korax_ven", "produto_neogrid",
        {"id_produto_neogrid", "id_integracao_neogrid", "codigo_empresa", "sequencial_produto", "integracao_ativa"});
    TableInserter branches(db, "korax_ven", "integracao_neogrid_filiais",
                           {"id_integracao_neogrid_filiais", "id_integracao_neogrid", "codigo_fornecedor"});
    TableInserter history(db, "korax_ven", "historico_neogrid",
                          {"id_historico_neogrid", "id_integracao_neogrid", "codigo_empresa", "data_integracao",
                           "data_inicial", "data_final", "automatico", "caminho_arquivos", "mensagem_integracao"});

    std::int64_t productKey = 0;
    std::int64_t branchKey = 0;
    std::int64_t historyKey = 0;
    for (const auto& integration : Integrations()) {
        const std::string folder = FolderOf(outputFolder, integration);
        integrations.Insert({integration.id, integration.company, integration.supplier, integration.layout,
                             integration.active, folder, integration.tag});
        if (integration.withProducts) {
            for (const auto& product : world.products) {
                if (product.supplier != integration.supplier) continue;
                // Every seventh product is enabled but switched off in the integration.
                products.Insert({++productKey, integration.id, integration.company, product.sequencial,
                                 product.sequencial % 7 == 0 ? 0 : 1});
            }
        }
        for (const int branch : integration.branches) branches.Insert({++branchKey, integration.id, branch});

        if (integration.active == 1 && integration.withProducts) {
            // A past manual run that succeeded and an automatic one that failed.
            const double monthStart = world.periodEnd - 60;
            history.Insert({++historyKey, integration.id, integration.company, monthStart + 1 + 10.0 / 24,
                            monthStart - 29, monthStart, 0, folder, nullptr});
            history.Insert({++historyKey, integration.id, integration.company, monthStart + 31 + 6.5 / 24,
                            monthStart + 1, monthStart + 30, 1, folder, "Erro: ORA-01476: divisor is equal to zero"});
        }
    }
}

void WritePermissions(sqlite3* db, const World& world, const std::string& user) {
    TableInserter permissions(db, "korax", "usuario_empresa", {"nome_usuario", "codigo_empresa"});
    for (const auto& company : world.companies) permissions.Insert({user, company.code});
}

}  // namespace erp::demo
