#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BrazilianDocuments.h"
#include "DemoData.h"
#include "ErpTestSupport.h"
#include "PhysicalNames.h"
#include "SchemaCreation.h"
#include "TempDir.h"

namespace {

std::unique_ptr<TestDatabase> CreateDemo(const std::filesystem::path& file, const std::filesystem::path& folder,
                                         erp::DemoSummary* summary = nullptr) {
    auto db = std::make_unique<TestDatabase>(file);
    erp::CreateSchema(db->Handle());
    erp::DemoOptions options;
    options.pastaArquivos = folder;
    const erp::DemoSummary result = erp::GenerateDemoData(db->Handle(), options);
    if (summary) *summary = result;
    return db;
}

// One demo database at scale 1, shared by the tests that only read it.
class DemoDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        db_ = CreateDemo(dir_->File("demo.db"), dir_->File("demo_arquivos"), &summary_).release();
    }
    static void TearDownTestSuite() {
        delete db_;
        delete dir_;
    }

    static std::string Period() {
        return std::to_string(summary_.inicioPeriodo) + " AND " + std::to_string(summary_.fimPeriodo);
    }

    static testsupport::TempDir* dir_;
    static TestDatabase* db_;
    static erp::DemoSummary summary_;
};

testsupport::TempDir* DemoDataTest::dir_ = nullptr;
TestDatabase* DemoDataTest::db_ = nullptr;
erp::DemoSummary DemoDataTest::summary_;

TEST_F(DemoDataTest, TwoRunsGiveTheSameRows) {
    const auto first = db_->TableChecksums();
    // The output folder is part of the data, so the second run writes under the same one.
    testsupport::TempDir other;
    const auto second = CreateDemo(other.File("demo.db"), dir_->File("demo_arquivos"));
    EXPECT_EQ(second->TableChecksums(), first);

    // The checksum sees a change of one value.
    second->Execute("UPDATE {korax_nfe.item_nota} SET quantidade = quantidade + 1 WHERE rowid = 500");
    const std::string items = erp::PhysicalTableName("korax_nfe", "item_nota");
    EXPECT_NE(second->TableChecksums().at(items), first.at(items));
}

TEST_F(DemoDataTest, ScaleOneHoldsAHundredThousandItemsOverThreeMonths) {
    EXPECT_GE(summary_.itensNota, 100000);
    EXPECT_EQ(db_->Integer("SELECT count(*) FROM {korax_nfe.item_nota}"), summary_.itensNota);
    EXPECT_EQ(db_->Integer("SELECT count(*) FROM {korax_nfe.nota_fiscal}"), summary_.notasFiscais);
    EXPECT_EQ(db_->Integer("SELECT count(*) FROM {korax_mat.movimento_estoque}"), summary_.movimentosEstoque);
    EXPECT_EQ(db_->Integer("SELECT count(*) FROM {korax_nfe.nota_fiscal} WHERE data_emissao NOT BETWEEN " + Period()),
              0);
    EXPECT_EQ(summary_.fimPeriodo - summary_.inicioPeriodo, 90.0);
    EXPECT_EQ(db_->Integer("SELECT count(*) FROM {korax_nfe.item_nota} WHERE quantidade <= 0"), 0)
        << "uma quantidade zero faria a divisão do preço unitário falhar";
}

TEST_F(DemoDataTest, CheckDigitsHold) {
    const struct {
        const char* description;
        const char* sql;
        bool (*check)(std::string_view);
    } cases[] = {
        {"CNPJ das empresas", "SELECT cgc FROM {korax_fis.empresa}", erp::IsValidCnpj},
        {"CNPJ dos fornecedores", "SELECT cgc FROM {korax_mat.fornecedor}", erp::IsValidCnpj},
        {"CNPJ dos clientes pessoa jurídica", "SELECT cgc FROM {korax_fin.cliente} WHERE tipo_pessoa = 'J'",
         erp::IsValidCnpj},
        {"CPF dos clientes pessoa física", "SELECT cgc FROM {korax_fin.cliente} WHERE tipo_pessoa = 'F'",
         erp::IsValidCpf},
        {"EAN-13", "SELECT codigo_ean FROM {korax_ven.produto_ean} WHERE padrao = '13' AND length(codigo_ean) = 13",
         erp::IsValidGtin},
        {"EAN-14", "SELECT codigo_ean FROM {korax_ven.produto_ean} WHERE padrao = '14' AND length(codigo_ean) = 14",
         erp::IsValidGtin},
        {"EAN-8", "SELECT codigo_ean FROM {korax_ven.produto_ean} WHERE padrao = '8' AND length(codigo_ean) = 8",
         erp::IsValidGtin},
    };
    for (const auto& c : cases) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = WithPhysicalNames(c.sql);
        ASSERT_EQ(sqlite3_prepare_v2(db_->Handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << c.description;
        int checked = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            EXPECT_TRUE(c.check(erp::DigitsOnly(value))) << c.description << ": " << value;
            ++checked;
        }
        sqlite3_finalize(stmt);
        EXPECT_GT(checked, 0) << c.description;
    }
    // Every bar code has the length of its standard.
    EXPECT_EQ(db_->Integer(
                  "SELECT count(*) FROM {korax_ven.produto_ean} WHERE length(codigo_ean) <> CAST(padrao AS INTEGER)"),
              0);
}

TEST_F(DemoDataTest, HoldsEveryCaseTheModuleMeets) {
    const struct {
        const char* description;
        std::string sql;  // counts the rows that show the case
    } cases[] = {
        {"empresa espelhada como fornecedor",
         "SELECT count(*) FROM {korax_fis.empresa} e JOIN {korax_mat.fornecedor} f "
         "ON f.codigo_fornecedor = e.codigo_empresa AND f.cgc = e.cgc"},
        {"filial com a raiz do CNPJ da empresa que não é a própria",
         "SELECT count(*) FROM {korax_mat.fornecedor} f JOIN {korax_fis.empresa} e ON substr(f.cgc,1,10) = "
         "substr(e.cgc,1,10) "
         "AND f.codigo_fornecedor <> e.codigo_empresa"},
        {"parâmetros para cada empresa",
         "SELECT (SELECT count(*) FROM {korax_fis.empresa}) = (SELECT count(*) FROM {korax_ven.parametros})"},
        {"unidade kg em minúsculas",
         "SELECT count(*) FROM {korax_mat.unidade_medida} WHERE codigo_unidade_medida = 'kg'"},
        {"unidades UN, CX e KG",
         "SELECT count(*) = 3 FROM {korax_mat.unidade_medida} WHERE codigo_unidade_medida IN ('UN','CX','KG')"},
        {"material na situação B", "SELECT count(*) FROM {korax_mat.material} WHERE situacao = 'B'"},
        {"produto sem nenhum código de barras na empresa 1",
         "SELECT count(*) FROM {korax_ven.produto} p WHERE NOT EXISTS (SELECT 1 FROM {korax_ven.produto_ean} pe "
         "WHERE pe.sequencial_produto = p.sequencial_produto AND pe.codigo_empresa = 1 AND pe.padrao IN ('13','14'))"},
        {"produto com código maior que 14",
         "SELECT count(*) FROM {korax_ven.produto} WHERE length(codigo_produto) > 14"},
        {"clientes pessoa física", "SELECT count(*) FROM {korax_fin.cliente} WHERE tipo_pessoa = 'F'"},
        {"clientes pessoa jurídica", "SELECT count(*) FROM {korax_fin.cliente} WHERE tipo_pessoa = 'J'"},
        {"cliente com entidade inativa",
         "SELECT count(*) FROM {korax_fin.cliente} c JOIN {korax_ven.entidade} et ON et.id_entidade = c.id_entidade "
         "WHERE et.ativa = 0"},
        {"fornecedor com entidade inativa",
         "SELECT count(*) FROM {korax_mat.fornecedor} f JOIN {korax_ven.entidade} et ON et.id_entidade = f.id_entidade "
         "WHERE et.ativa = 0"},
        {"cliente sem setor de entrega", "SELECT count(*) FROM {korax_fin.cliente} WHERE id_setor_entrega IS NULL"},
        {"cliente sem tipo", "SELECT count(*) FROM {korax_fin.cliente} WHERE sequencial_tipo_cliente IS NULL"},
        {"cliente sem contato", "SELECT count(*) FROM {korax_fin.cliente} WHERE contato IS NULL"},
        {"contato com quebra de linha",
         "SELECT count(*) FROM {korax_fin.cliente} WHERE contato LIKE '%' || char(10) || '%'"},
        {"endereço com ponto e vírgula", "SELECT count(*) FROM {korax_fin.cliente} WHERE endereco LIKE '%;%'"},
        {"gerente em equipe",
         "SELECT count(*) FROM {korax_ven.equipe_venda_membro} m JOIN {korax_fin.representante} r "
         "USING (codigo_representante) WHERE r.tipo_agente = 'G'"},
        {"supervisor em equipe",
         "SELECT count(*) FROM {korax_ven.equipe_venda_membro} m JOIN {korax_fin.representante} r "
         "USING (codigo_representante) WHERE r.tipo_agente = 'S'"},
        {"outros tipos de agente em equipe",
         "SELECT count(DISTINCT r.tipo_agente) >= 2 FROM {korax_ven.equipe_venda_membro} m "
         "JOIN {korax_fin.representante} r USING (codigo_representante) WHERE r.tipo_agente NOT IN ('G','S')"},
        {"equipe sem gerente nem supervisor",
         "SELECT count(DISTINCT id_equipe_venda) FROM {korax_ven.equipe_venda_membro} m WHERE NOT EXISTS "
         "(SELECT 1 FROM {korax_ven.equipe_venda_membro} m2 JOIN {korax_fin.representante} r USING "
         "(codigo_representante) "
         "WHERE m2.id_equipe_venda = m.id_equipe_venda AND r.tipo_agente IN ('G','S'))"},
        {"pedido sem equipe", "SELECT count(*) FROM {korax_ven.pedido} WHERE id_equipe_venda IS NULL"},
        {"nota cancelada", "SELECT count(*) FROM {korax_nfe.nota_fiscal} WHERE situacao = 'C'"},
        {"vendas, bonificações e transferências faturadas",
         "SELECT count(DISTINCT cp.operacao) = 3 FROM {korax_mat.nota_saida} ns JOIN {korax_ven.categoria_pedido} cp "
         "USING (sequencial_categoria_pedido) WHERE cp.operacao IN ('V','B','O')"},
        {"categoria faturada fora de V, B e O",
         "SELECT count(*) FROM {korax_mat.nota_saida} ns JOIN {korax_ven.categoria_pedido} cp "
         "USING (sequencial_categoria_pedido) WHERE cp.operacao NOT IN ('V','B','O')"},
        {"devolução com boletim de ocorrência",
         "SELECT count(*) FROM {korax_mat.nota_entrada} ne JOIN {korax_ven.boletim_ocorrencia_dev} bo "
         "USING (sequencial_nota_entrada) JOIN {korax_nfe.nota_fiscal} nf ON nf.id_nota_fiscal = ne.id_nota_fiscal "
         "WHERE nf.situacao = 'A'"},
        {"devolução sem boletim",
         "SELECT count(*) FROM {korax_mat.nota_entrada} ne WHERE NOT EXISTS (SELECT 1 FROM "
         "{korax_ven.boletim_ocorrencia_dev} bo WHERE bo.sequencial_nota_entrada = ne.sequencial_nota_entrada)"},
        {"devolução com dois boletins de pedidos diferentes",
         "SELECT count(*) FROM (SELECT sequencial_nota_entrada FROM {korax_ven.boletim_ocorrencia_dev} "
         "GROUP BY sequencial_nota_entrada HAVING count(DISTINCT sequencial_pedido) = 2)"},
        {"devolução cancelada",
         "SELECT count(*) FROM {korax_mat.nota_entrada} ne JOIN {korax_nfe.nota_fiscal} nf USING (id_nota_fiscal) "
         "WHERE nf.situacao = 'C'"},
        {"item em KG", "SELECT count(*) FROM {korax_nfe.item_nota} WHERE unidade_medida = 'KG'"},
        {"item em kg minúsculo", "SELECT count(*) FROM {korax_nfe.item_nota} WHERE unidade_medida = 'kg'"},
        {"item com total de três casas decimais",
         "SELECT count(*) FROM {korax_nfe.item_nota} WHERE round(total_item * 1000) % 10 <> 0"},
        {"saldo negativo no fim do período",
         "SELECT count(*) FROM (SELECT codigo_material FROM {korax_mat.movimento_estoque} WHERE data_movimento <= " +
             std::to_string(summary_.fimPeriodo) +
             " GROUP BY codigo_material, codigo_almoxarifado "
             "HAVING sum(quantidade) < 0)"},
        {"saldo positivo no fim do período",
         "SELECT count(*) FROM (SELECT codigo_material FROM {korax_mat.movimento_estoque} "
         "GROUP BY codigo_material, codigo_almoxarifado HAVING sum(quantidade) > 0)"},
        {"integração NeoGrid ativa com produtos",
         "SELECT count(*) FROM {korax_ven.integracao_neogrid} i WHERE layout_integracao = 'N' AND ativo = 1 AND "
         "EXISTS (SELECT 1 FROM {korax_ven.produto_neogrid} pn WHERE pn.id_integracao_neogrid = "
         "i.id_integracao_neogrid)"},
        {"integração Mtrix ativa com produtos",
         "SELECT count(*) FROM {korax_ven.integracao_neogrid} i WHERE layout_integracao = 'Mv11' AND ativo = 1 AND "
         "EXISTS (SELECT 1 FROM {korax_ven.produto_neogrid} pn WHERE pn.id_integracao_neogrid = "
         "i.id_integracao_neogrid)"},
        {"integração inativa", "SELECT count(*) FROM {korax_ven.integracao_neogrid} WHERE ativo = 0"},
        {"produto habilitado e desligado",
         "SELECT count(*) FROM {korax_ven.produto_neogrid} WHERE integracao_ativa = 0"},
        {"produto habilitado e ligado", "SELECT count(*) FROM {korax_ven.produto_neogrid} WHERE integracao_ativa = 1"},
        {"filiais de integração", "SELECT count(*) FROM {korax_ven.integracao_neogrid_filiais}"},
        {"histórico com erro",
         "SELECT count(*) FROM {korax_ven.historico_neogrid} WHERE mensagem_integracao LIKE 'Erro: %'"},
        {"permissão do usuário nas empresas",
         "SELECT count(*) FROM {korax.usuario_empresa} WHERE nome_usuario = 'KORAX$ADMIN'"},
    };
    for (const auto& c : cases) EXPECT_GT(db_->Integer(c.sql), 0) << c.description;
}

TEST_F(DemoDataTest, IntegrationFoldersExistUnderTheGivenFolder) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = WithPhysicalNames("SELECT integracao_neogrid_caminho FROM {korax_ven.integracao_neogrid}");
    sqlite3_prepare_v2(db_->Handle(), sql.c_str(), -1, &stmt, nullptr);
    int folders = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string folder = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        EXPECT_EQ(folder.rfind(dir_->File("demo_arquivos").string(), 0), 0u) << folder;
        EXPECT_EQ(folder.back(), '/') << folder;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        ++folders;
    }
    sqlite3_finalize(stmt);
    EXPECT_GE(folders, 2);
}

// The movement sources of the sell-out files, written for SQLite, find rows
// of every kind for the demo integrations.
TEST_F(DemoDataTest, MovementSourcesFindRowsForTheIntegrations) {
    const std::string common =
        " FROM {korax_ven.integracao_neogrid} i, {korax_mat.fornecedor} f, {korax_ven.parametros} p, "
        "{korax_ven.produto_neogrid} pr, {korax_ven.produto} pro, {korax_nfe.nota_fiscal} nf, {korax_nfe.item_nota} "
        "inf, "
        "{korax_ven.pedido} pd, {korax_fin.cliente} c, {korax_fin.representante} r, {korax_fis.empresa} e";
    const std::string joins =
        " AND i.codigo_fornecedor = f.codigo_fornecedor AND i.codigo_empresa = p.codigo_empresa"
        " AND i.id_integracao_neogrid = pr.id_integracao_neogrid AND pr.sequencial_produto = pro.sequencial_produto"
        " AND nf.codigo_empresa = i.codigo_empresa AND pd.codigo_representante = r.codigo_representante"
        " AND nf.data_emissao BETWEEN " +
        Period() +
        " AND nf.id_nota_fiscal = inf.id_nota_fiscal AND inf.codigo_produto = pro.codigo_produto"
        " AND e.codigo_empresa = i.codigo_empresa";
    const auto outgoing = [&](int integration, const std::string& condition) {
        return "SELECT count(*)" + common + ", {korax_mat.nota_saida} ns, {korax_ven.categoria_pedido} cp" +
               " WHERE i.id_integracao_neogrid = " + std::to_string(integration) + joins +
               " AND nf.id_nota_fiscal = ns.id_nota_fiscal AND ns.codigo_cliente = c.codigo_cliente"
               " AND ns.sequencial_categoria_pedido = cp.sequencial_categoria_pedido"
               " AND ns.sequencial_pedido = pd.sequencial_pedido AND cp.operacao IN ('V','B','O')"
               " AND nf.situacao IN ('A','C') AND " +
               condition;
    };
    const auto returns = [&](int integration) {
        return "SELECT count(*)" + common +
               ", {korax_mat.nota_entrada} ne, {korax_ven.boletim_ocorrencia_dev} bo, "
               "{korax_mat.categoria_nota_entrada} ct"
               " WHERE i.id_integracao_neogrid = " +
               std::to_string(integration) + joins +
               " AND nf.id_nota_fiscal = ne.id_nota_fiscal AND ne.codigo_cliente = c.codigo_cliente"
               " AND ne.sequencial_categoria_entrada = ct.sequencial_categoria_entrada"
               " AND bo.sequencial_nota_entrada = ne.sequencial_nota_entrada"
               " AND bo.sequencial_pedido = pd.sequencial_pedido AND nf.situacao = 'A'";
    };
    for (const int integration : {1, 2, 3}) {
        SCOPED_TRACE("integração " + std::to_string(integration));
        EXPECT_GT(db_->Integer(outgoing(integration, "nf.situacao = 'A' AND cp.operacao = 'V'")), 0) << "vendas";
        EXPECT_GT(db_->Integer(outgoing(integration, "nf.situacao = 'A' AND cp.operacao = 'B'")), 0) << "bonificações";
        EXPECT_GT(db_->Integer(outgoing(integration, "nf.situacao = 'A' AND cp.operacao = 'O'")), 0)
            << "transferências";
        EXPECT_GT(db_->Integer(outgoing(integration, "nf.situacao = 'C'")), 0) << "canceladas";
        EXPECT_GT(db_->Integer(returns(integration)), 0) << "devoluções";
    }
    EXPECT_GT(db_->Integer(outgoing(2, "upper(inf.unidade_medida) = 'KG'")), 0) << "itens pesados na integração Mtrix";
}

}  // namespace
