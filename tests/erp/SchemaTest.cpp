#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ErpTestSupport.h"
#include "PhysicalNames.h"
#include "Schema.h"
#include "SchemaCreation.h"
#include "TempDir.h"
#include "TextUtil.h"

namespace {

class SchemaTest : public ::testing::Test {
protected:
    SchemaTest() : db_(dir_.File("erp.db")) { erp::CreateSchema(db_.Handle()); }

    // Column name (lower case) → declared type, from SQLite itself.
    std::map<std::string, std::string> ColumnsOf(const std::string& schema, const std::string& table) const {
        std::map<std::string, std::string> columns;
        sqlite3_stmt* stmt = nullptr;
        const std::string sql =
            "PRAGMA table_info(" + data::QuoteIdentifier(erp::PhysicalTableName(schema, table)) + ")";
        sqlite3_prepare_v2(db_.Handle(), sql.c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            columns[name] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        }
        sqlite3_finalize(stmt);
        return columns;
    }

    std::string QueryPlan(const std::string& sql) const {
        std::string plan;
        sqlite3_stmt* stmt = nullptr;
        const std::string explain = "EXPLAIN QUERY PLAN " + WithPhysicalNames(sql);
        if (sqlite3_prepare_v2(db_.Handle(), explain.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            return std::string("erro: ") + sqlite3_errmsg(db_.Handle());
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            plan += "\n";
        }
        sqlite3_finalize(stmt);
        return plan;
    }

    testsupport::TempDir dir_;
    TestDatabase db_;
};

struct ModuleTable {
    const char* schema;
    const char* table;
    std::vector<const char*> columns;  // every column the module's statements read or write
};

TEST_F(SchemaTest, HoldsEveryColumnTheModuleReads) {
    const ModuleTable tables[] = {
        {"korax", "config_korax", {}},
        {"korax_fis",
         "empresa",
         {"codigo_empresa", "uf", "razao_social", "nome_fantasia", "cgc", "cidade", "bairro", "cep",
          "utiliza_integracao_neogrid"}},
        {"korax_mat", "fornecedor", {"codigo_fornecedor", "razao_social", "cgc", "id_entidade"}},
        {"korax_mat", "material", {"codigo_material", "codigo_familia", "data_alteracao", "situacao"}},
        {"korax_mat", "familia", {"codigo_familia", "nome"}},
        {"korax_mat", "unidade_medida", {"codigo_unidade_medida", "descricao"}},
        {"korax_mat",
         "nota_saida",
         {"id_nota_fiscal", "codigo_cliente", "sequencial_categoria_pedido", "sequencial_pedido"}},
        {"korax_mat",
         "nota_entrada",
         {"id_nota_fiscal", "codigo_cliente", "sequencial_categoria_entrada", "sequencial_nota_entrada"}},
        {"korax_mat", "categoria_nota_entrada", {"sequencial_categoria_entrada"}},
        {"korax_ven",
         "produto",
         {"sequencial_produto", "codigo_produto", "descricao", "codigo_material", "codigo_unidade_medida"}},
        {"korax_ven", "produto_ean", {"codigo_ean", "sequencial_produto", "codigo_empresa", "padrao"}},
        {"korax_ven", "parametros", {"codigo_empresa", "almoxarifado_padrao"}},
        {"korax_ven",
         "pedido",
         {"sequencial_pedido", "codigo_representante", "data_faturamento", "id_equipe_venda",
          "sequencial_categoria_pedido"}},
        {"korax_ven", "categoria_pedido", {"sequencial_categoria_pedido", "operacao"}},
        {"korax_ven", "boletim_ocorrencia_dev", {"sequencial_nota_entrada", "sequencial_pedido"}},
        {"korax_ven", "entidade", {"id_entidade", "ativa", "fone"}},
        {"korax_ven", "setor_entrega", {"id_setor_entrega", "descricao"}},
        {"korax_ven", "equipe_venda_membro", {"id_equipe_venda", "codigo_representante"}},
        {"korax_fin",
         "cliente",
         {"codigo_cliente", "cgc", "razao_social", "tipo_pessoa", "nome_fantazia", "uf", "cidade", "bairro", "endereco",
          "numero", "data_cadastro", "contato", "id_entidade", "id_setor_entrega", "sequencial_tipo_cliente"}},
        {"korax_fin", "representante", {"codigo_representante", "razao_social", "tipo_agente"}},
        {"korax_fin", "tipo_cliente", {"sequencial_tipo_cliente", "codigo_tipo_cliente"}},
        {"korax_nfe",
         "nota_fiscal",
         {"id_nota_fiscal", "codigo_empresa", "numero_documento", "serie", "data_emissao", "situacao", "cep_dest"}},
        {"korax_nfe",
         "item_nota",
         {"id_nota_fiscal", "codigo_produto", "quantidade", "total_item", "cfop", "unidade_medida"}},
        {"korax_ven",
         "integracao_neogrid",
         {"id_integracao_neogrid", "codigo_empresa", "codigo_fornecedor", "layout_integracao", "ativo",
          "integracao_neogrid_caminho", "sigla_nome_arquivo"}},
        {"korax_ven",
         "produto_neogrid",
         {"id_produto_neogrid", "id_integracao_neogrid", "codigo_empresa", "sequencial_produto", "integracao_ativa"}},
        {"korax_ven",
         "integracao_neogrid_filiais",
         {"id_integracao_neogrid_filiais", "id_integracao_neogrid", "codigo_fornecedor"}},
        {"korax_ven",
         "historico_neogrid",
         {"id_historico_neogrid", "id_integracao_neogrid", "codigo_empresa", "data_integracao", "data_inicial",
          "data_final", "automatico", "caminho_arquivos", "mensagem_integracao"}},
    };
    for (const auto& t : tables) {
        const auto columns = ColumnsOf(t.schema, t.table);
        EXPECT_FALSE(columns.empty()) << t.schema << "." << t.table << " não existe";
        for (const char* column : t.columns) {
            EXPECT_TRUE(columns.count(column)) << t.schema << "." << t.table << " sem a coluna " << column;
        }
    }
}

TEST_F(SchemaTest, DeclaresOracleTypes) {
    const struct {
        const char* schema;
        const char* table;
        const char* column;
        const char* type;
    } cases[] = {
        {"korax_ven", "historico_neogrid", "mensagem_integracao", "CLOB"},
        {"korax_ven", "historico_neogrid", "data_integracao", "DATE"},
        {"korax_nfe", "item_nota", "quantidade", "NUMBER(15,4)"},
        {"korax_ven", "produto", "codigo_produto", "VARCHAR2(20)"},
        {"korax_ven", "integracao_neogrid", "id_integracao_neogrid", "NUMBER(10)"},
        {"korax_ven", "produto_ean", "padrao", "VARCHAR2(2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColumnsOf(c.schema, c.table)[c.column], c.type) << c.schema << "." << c.table << "." << c.column;
    }
}

TEST_F(SchemaTest, CreatesEveryDefinedObjectAndOneConfigurationRow) {
    EXPECT_EQ(db_.Integer("SELECT count(*) FROM sqlite_master WHERE type = 'table'"),
              static_cast<std::int64_t>(erp::Tables().size()));
    EXPECT_EQ(db_.Integer("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
              static_cast<std::int64_t>(erp::Indexes().size()));
    EXPECT_EQ(db_.Integer("SELECT count(*) FROM {korax.config_korax}"), 1);
}

TEST(PhysicalNamesTest, QuotesIdentifiers) {
    EXPECT_EQ(data::QuoteIdentifier("korax_ven.produto"), "\"korax_ven.produto\"");
    EXPECT_EQ(data::QuoteIdentifier("a\"b"), "\"a\"\"b\"");
}

TEST_F(SchemaTest, SecondCreationFailsAndChangesNothing) {
    EXPECT_THROW(erp::CreateSchema(db_.Handle()), std::runtime_error);
    EXPECT_EQ(db_.Integer("SELECT count(*) FROM {korax.config_korax}"), 1);
    EXPECT_EQ(sqlite3_get_autocommit(db_.Handle()), 1) << "ficou uma transação aberta";
}

TEST_F(SchemaTest, ListsTheModuleSequencesWithTheKeysTheyFeed) {
    std::set<std::string> names;
    for (const auto& sequence : erp::Sequences()) {
        names.insert(std::string(sequence.schema) + "." + std::string(sequence.name));
        const auto* table = erp::FindTable(sequence.schema, sequence.keyTable);
        ASSERT_NE(table, nullptr) << sequence.name;
        EXPECT_EQ(table->primaryKey.size(), 1u);
        EXPECT_EQ(table->primaryKey.front(), sequence.keyColumn);
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"korax_ven.sq_integracao_neogrid", "korax_ven.sq_produto_neogrid",
                                     "korax_ven.sq_integracao_neogrid_filiais", "korax_ven.sq_historico_neogrid"}));
    const auto& history = erp::Sequences()[3];
    EXPECT_EQ(erp::FirstFreeKey(db_.Handle(), history), 1);
    db_.Execute(
        "INSERT INTO {korax_ven.historico_neogrid} (id_historico_neogrid, id_integracao_neogrid) VALUES (41, 1)");
    EXPECT_EQ(erp::FirstFreeKey(db_.Handle(), history), 42);
}

// The lookups the module's joins make per row must go through an index.
TEST_F(SchemaTest, JoinLookupsUseAnIndex) {
    const struct {
        const char* description;
        const char* sql;
    } cases[] = {
        {"itens por nota", "SELECT * FROM {korax_nfe.item_nota} WHERE id_nota_fiscal = 1"},
        {"itens por produto", "SELECT * FROM {korax_nfe.item_nota} WHERE codigo_produto = '1'"},
        {"notas por empresa e emissão",
         "SELECT * FROM {korax_nfe.nota_fiscal} WHERE codigo_empresa = 1 AND data_emissao BETWEEN 1 AND 2"},
        {"nota de saída por nota", "SELECT * FROM {korax_mat.nota_saida} WHERE id_nota_fiscal = 1"},
        {"nota de entrada por nota", "SELECT * FROM {korax_mat.nota_entrada} WHERE id_nota_fiscal = 1"},
        {"boletins por nota de entrada",
         "SELECT * FROM {korax_ven.boletim_ocorrencia_dev} WHERE sequencial_nota_entrada = 1"},
        {"produto por código", "SELECT * FROM {korax_ven.produto} WHERE codigo_produto = '1'"},
        {"código de barras por produto e empresa",
         "SELECT codigo_ean FROM {korax_ven.produto_ean} WHERE sequencial_produto = 1 AND codigo_empresa = 1 "
         "AND padrao IN ('13','14')"},
        {"saldo por material, almoxarifado e data",
         "SELECT sum(quantidade) FROM {korax_mat.movimento_estoque} WHERE codigo_material = 1 "
         "AND codigo_almoxarifado = 1 AND data_movimento < 45000"},
        {"produtos da integração", "SELECT * FROM {korax_ven.produto_neogrid} WHERE id_integracao_neogrid = 1"},
        {"histórico da integração",
         "SELECT * FROM {korax_ven.historico_neogrid} WHERE id_integracao_neogrid = 1 ORDER BY data_integracao DESC"},
        {"pedido por chave", "SELECT * FROM {korax_ven.pedido} WHERE sequencial_pedido = 1"},
        {"membros da equipe", "SELECT * FROM {korax_ven.equipe_venda_membro} WHERE id_equipe_venda = 1"},
    };
    for (const auto& c : cases) {
        const std::string plan = QueryPlan(c.sql);
        EXPECT_NE(plan.find("USING"), std::string::npos) << c.description << ":\n" << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << c.description << ":\n" << plan;
    }
    // Regression: an index on the product alone made the movement joins read
    // every item of a product for each invoice.
    const std::string plan =
        QueryPlan("SELECT * FROM {korax_nfe.item_nota} WHERE codigo_produto = '1' AND id_nota_fiscal = 1");
    EXPECT_NE(plan.find("id_nota_fiscal=?"), std::string::npos) << plan;
}

}  // namespace
