#include "Schema.h"

#include <algorithm>
#include <iterator>

#include "TextUtil.h"

namespace erp {

namespace {

constexpr bool kRequired = false;

std::vector<TableDefinition> KoraxTables() {
    return {
        // The ERP's configuration: exactly one row.
        {"korax",
         "config_korax",
         {{"id_config_korax", "NUMBER(1)", kRequired},
          {"nome_sistema", "VARCHAR2(40)"},
          {"versao_banco", "VARCHAR2(20)"}},
         {"id_config_korax"}},
        // Database users: login name (upper case) and salted password hash.
        {"korax",
         "usuario",
         {{"nome_usuario", "VARCHAR2(30)", kRequired},
          {"nome_completo", "VARCHAR2(60)"},
          {"senha_hash", "VARCHAR2(128)", kRequired},
          {"ativo", "NUMBER(1)", kRequired},
          {"no_insert", "NUMBER(1)"},
          {"no_update", "NUMBER(1)"},
          {"no_delete", "NUMBER(1)"}},
         {"nome_usuario"}},
        // The companies each user may work with.
        {"korax",
         "usuario_empresa",
         {{"nome_usuario", "VARCHAR2(30)", kRequired}, {"codigo_empresa", "NUMBER(4)", kRequired}},
         {"nome_usuario", "codigo_empresa"}},
        // Roles enabled with SET ROLE ... IDENTIFIED BY, with the salted hash of their password.
        {"korax",
         "papel",
         {{"nome_papel", "VARCHAR2(30)", kRequired}, {"senha_hash", "VARCHAR2(128)", kRequired}},
         {"nome_papel"}},
    };
}

std::vector<TableDefinition> KoraxFisTables() {
    return {
        {"korax_fis",
         "empresa",
         {{"codigo_empresa", "NUMBER(4)", kRequired},
          {"razao_social", "VARCHAR2(100)", kRequired},
          {"nome_fantasia", "VARCHAR2(60)"},
          {"cgc", "VARCHAR2(18)", kRequired},
          {"inscricao_estadual", "VARCHAR2(20)"},
          {"endereco", "VARCHAR2(80)"},
          {"numero", "VARCHAR2(10)"},
          {"bairro", "VARCHAR2(60)"},
          {"cidade", "VARCHAR2(60)"},
          {"uf", "VARCHAR2(2)"},
          {"cep", "VARCHAR2(9)"},
          {"fone", "VARCHAR2(20)"},
          {"utiliza_integracao_neogrid", "NUMBER(1)"}},
         {"codigo_empresa"}},
    };
}

std::vector<TableDefinition> KoraxMatTables() {
    return {
        {"korax_mat",
         "fornecedor",
         {{"codigo_fornecedor", "NUMBER(10)", kRequired},
          {"razao_social", "VARCHAR2(100)", kRequired},
          {"nome_fantasia", "VARCHAR2(60)"},
          {"cgc", "VARCHAR2(18)"},
          {"id_entidade", "NUMBER(10)"},
          {"cidade", "VARCHAR2(60)"},
          {"uf", "VARCHAR2(2)"}},
         {"codigo_fornecedor"}},
        // situacao: A active, B blocked (never offered for new integrations).
        {"korax_mat",
         "material",
         {{"codigo_material", "NUMBER(10)", kRequired},
          {"descricao", "VARCHAR2(120)", kRequired},
          {"codigo_familia", "NUMBER(6)"},
          {"situacao", "VARCHAR2(1)", kRequired},
          {"data_cadastro", "DATE"},
          {"data_alteracao", "DATE"}},
         {"codigo_material"}},
        {"korax_mat",
         "familia",
         {{"codigo_familia", "NUMBER(6)", kRequired}, {"nome", "VARCHAR2(60)", kRequired}},
         {"codigo_familia"}},
        // Codes are case-sensitive: "KG" and "kg" are two units.
        {"korax_mat",
         "unidade_medida",
         {{"codigo_unidade_medida", "VARCHAR2(6)", kRequired}, {"descricao", "VARCHAR2(40)", kRequired}},
         {"codigo_unidade_medida"}},
        {"korax_mat",
         "almoxarifado",
         {{"codigo_almoxarifado", "NUMBER(6)", kRequired},
          {"codigo_empresa", "NUMBER(4)", kRequired},
          {"descricao", "VARCHAR2(60)", kRequired}},
         {"codigo_almoxarifado"}},
        // Stock movements: quantidade is signed (entries positive, exits
        // negative), so a balance is the sum up to a date.
        {"korax_mat",
         "movimento_estoque",
         {{"sequencial_movimento", "NUMBER(12)", kRequired},
          {"codigo_material", "NUMBER(10)", kRequired},
          {"codigo_almoxarifado", "NUMBER(6)", kRequired},
          {"data_movimento", "DATE", kRequired},
          {"tipo_movimento", "VARCHAR2(1)", kRequired},
          {"quantidade", "NUMBER(15,4)", kRequired},
          {"origem", "VARCHAR2(20)"}},
         {"sequencial_movimento"}},
        // The outgoing side of an invoice issued for a sales order.
        {"korax_mat",
         "nota_saida",
         {{"sequencial_nota_saida", "NUMBER(12)", kRequired},
          {"id_nota_fiscal", "NUMBER(12)", kRequired},
          {"codigo_empresa", "NUMBER(4)", kRequired},
          {"codigo_cliente", "NUMBER(10)"},
          {"sequencial_pedido", "NUMBER(12)"},
          {"sequencial_categoria_pedido", "NUMBER(6)"},
          {"data_saida", "DATE"}},
         {"sequencial_nota_saida"}},
        // The incoming side of an invoice: customer returns and purchases.
        {"korax_mat",
         "nota_entrada",
         {{"sequencial_nota_entrada", "NUMBER(12)", kRequired},
          {"id_nota_fiscal", "NUMBER(12)", kRequired},
          {"codigo_empresa", "NUMBER(4)", kRequired},
          {"codigo_cliente", "NUMBER(10)"},
          {"codigo_fornecedor", "NUMBER(10)"},
          {"sequencial_categoria_entrada", "NUMBER(6)"},
          {"data_entrada", "DATE"}},
         {"sequencial_nota_entrada"}},
        {"korax_mat",
         "categoria_nota_entrada",
         {{"sequencial_categoria_entrada", "NUMBER(6)", kRequired},
          {"descricao", "VARCHAR2(60)", kRequired},
          {"tipo_entrada", "VARCHAR2(1)"}},
         {"sequencial_categoria_entrada"}},
    };
}

std::vector<TableDefinition> KoraxVenTables() {
    return {
        {"korax_ven",
         "produto",
         {{"sequencial_produto", "NUMBER(10)", kRequired},
          {"codigo_produto", "VARCHAR2(20)", kRequired},
          {"descricao", "VARCHAR2(120)", kRequired},
          {"codigo_material", "NUMBER(10)"},
          {"codigo_unidade_medida", "VARCHAR2(6)"},
          {"codigo_fornecedor", "NUMBER(10)"},
          {"preco_venda", "NUMBER(15,2)"}},
         {"sequencial_produto"}},
        // Bar codes per product and company; padrao is the standard as text ('8', '13', '14').
        {"korax_ven",
         "produto_ean",
         {{"sequencial_produto_ean", "NUMBER(12)", kRequired},
          {"sequencial_produto", "NUMBER(10)", kRequired},
          {"codigo_empresa", "NUMBER(4)", kRequired},
          {"codigo_ean", "VARCHAR2(14)", kRequired},
          {"padrao", "VARCHAR2(2)", kRequired}},
         {"sequencial_produto_ean"}},
        // One row per company.
        {"korax_ven",
         "parametros",
         {{"codigo_empresa", "NUMBER(4)", kRequired},
          {"almoxarifado_padrao", "NUMBER(6)"},
          {"serie_nota_fiscal", "VARCHAR2(3)"}},
         {"codigo_empresa"}},
        {"korax_ven",
         "pedido",
         {{"sequencial_pedido", "NUMBER(12)", kRequired},
          {"codigo_empresa", "NUMBER(4)", kRequired},
          {"codigo_cliente", "NUMBER(10)", kRequired},
          {"codigo_representante", "NUMBER(10)"},
          {"id_equipe_venda", "NUMBER(6)"},
          {"sequencial_categoria_pedido", "NUMBER(6)"},
          {"data_pedido", "DATE"},
          {"data_faturamento", "DATE"},
          {"valor_total", "NUMBER(15,2)"}},
         {"sequencial_pedido"}},
        // operacao: V sale, B bonus goods, O transfer; other codes are other operations.
        {"korax_ven",
         "categoria_pedido",
         {{"sequencial_categoria_pedido", "NUMBER(6)", kRequired},
          {"descricao", "VARCHAR2(60)", kRequired},
          {"operacao", "VARCHAR2(1)", kRequired}},
         {"sequencial_categoria_pedido"}},
        // Ties a customer return (its incoming note) to the order whose goods came back.
        {"korax_ven",
         "boletim_ocorrencia_dev",
         {{"sequencial_boletim", "NUMBER(12)", kRequired},
          {"sequencial_nota_entrada", "NUMBER(12)", kRequired},
          {"sequencial_pedido", "NUMBER(12)", kRequired},
          {"data_ocorrencia", "DATE"},
          {"motivo", "VARCHAR2(200)"}},
         {"sequencial_boletim"}},
        {"korax_ven",
         "entidade",
         {{"id_entidade", "NUMBER(10)", kRequired},
          {"nome", "VARCHAR2(150)", kRequired},
          {"tipo_entidade", "VARCHAR2(1)"},
          {"ativa", "NUMBER(1)", kRequired},
          {"fone", "VARCHAR2(40)"},
          {"email", "VARCHAR2(80)"}},
         {"id_entidade"}},
        {"korax_ven",
         "setor_entrega",
         {{"id_setor_entrega", "NUMBER(6)", kRequired},
          {"codigo_empresa", "NUMBER(4)"},
          {"descricao", "VARCHAR2(40)", kRequired}},
         {"id_setor_entrega"}},
        {"korax_ven",
         "equipe_venda_membro",
         {{"id_equipe_venda", "NUMBER(6)", kRequired}, {"codigo_representante", "NUMBER(10)", kRequired}},
         {"id_equipe_venda", "codigo_representante"}},
        // The module's own tables.
        {"korax_ven",
         "integracao_neogrid",
         {{"id_integracao_neogrid", "NUMBER(10)", kRequired},
          {"codigo_empresa", "NUMBER(4)"},
          {"codigo_fornecedor", "NUMBER(10)"},
          {"layout_integracao", "VARCHAR2(4)"},
          {"ativo", "NUMBER(1)"},
          {"integracao_neogrid_caminho", "VARCHAR2(500)"},
          {"sigla_nome_arquivo", "VARCHAR2(20)"}},
         {"id_integracao_neogrid"}},
        {"korax_ven",
         "produto_neogrid",
         {{"id_produto_neogrid", "NUMBER(10)", kRequired},
          {"id_integracao_neogrid", "NUMBER(10)", kRequired},
          {"codigo_empresa", "NUMBER(4)"},
          {"sequencial_produto", "NUMBER(10)", kRequired},
          {"integracao_ativa", "NUMBER(1)"}},
         {"id_produto_neogrid"}},
        {"korax_ven",
         "integracao_neogrid_filiais",
         {{"id_integracao_neogrid_filiais", "NUMBER(10)", kRequired},
          {"id_integracao_neogrid", "NUMBER(10)", kRequired},
          {"codigo_fornecedor", "NUMBER(10)", kRequired}},
         {"id_integracao_neogrid_filiais"}},
        {"korax_ven",
         "historico_neogrid",
         {{"id_historico_neogrid", "NUMBER(10)", kRequired},
          {"id_integracao_neogrid", "NUMBER(10)", kRequired},
          {"codigo_empresa", "NUMBER(4)"},
          {"data_integracao", "DATE"},
          {"data_inicial", "DATE"},
          {"data_final", "DATE"},
          {"automatico", "NUMBER(1)"},
          {"caminho_arquivos", "VARCHAR2(500)"},
          {"mensagem_integracao", "CLOB"}},
         {"id_historico_neogrid"}},
    };
}

std::vector<TableDefinition> KoraxFinTables() {
    return {
        // tipo_pessoa: F natural person (CPF in cgc), J company (CNPJ in cgc).
        {"korax_fin",
         "cliente",
         {{"codigo_cliente", "NUMBER(10)", kRequired},
          // a company's registered name may reach 150 characters
          {"razao_social", "VARCHAR2(150)", kRequired},
          {"nome_fantazia", "VARCHAR2(100)"},
          {"tipo_pessoa", "VARCHAR2(1)", kRequired},
          {"cgc", "VARCHAR2(18)", kRequired},
          {"endereco", "VARCHAR2(80)"},
          {"numero", "VARCHAR2(10)"},
          {"bairro", "VARCHAR2(60)"},
          {"cidade", "VARCHAR2(60)"},
          {"uf", "VARCHAR2(2)"},
          {"cep", "VARCHAR2(9)"},
          {"contato", "VARCHAR2(80)"},
          {"data_cadastro", "DATE"},
          {"id_entidade", "NUMBER(10)"},
          {"id_setor_entrega", "NUMBER(6)"},
          {"sequencial_tipo_cliente", "NUMBER(6)"}},
         {"codigo_cliente"}},
        // tipo_agente: G manager, S supervisor, V seller, T telesales, P agent.
        {"korax_fin",
         "representante",
         {{"codigo_representante", "NUMBER(10)", kRequired},
          {"razao_social", "VARCHAR2(60)", kRequired},
          {"tipo_agente", "VARCHAR2(1)", kRequired},
          {"ativo", "NUMBER(1)"}},
         {"codigo_representante"}},
        {"korax_fin",
         "tipo_cliente",
         {{"sequencial_tipo_cliente", "NUMBER(6)", kRequired},
          {"codigo_tipo_cliente", "NUMBER(6)", kRequired},
          {"descricao", "VARCHAR2(60)", kRequired}},
         {"sequencial_tipo_cliente"}},
    };
}

std::vector<TableDefinition> KoraxNfeTables() {
    return {
        // situacao: A valid, C cancelled. tipo_operacao: S outgoing, E incoming.
        {"korax_nfe",
         "nota_fiscal",
         {{"id_nota_fiscal", "NUMBER(12)", kRequired},
          {"codigo_empresa", "NUMBER(4)", kRequired},
          {"numero_documento", "NUMBER(9)", kRequired},
          {"serie", "VARCHAR2(3)"},
          {"tipo_operacao", "VARCHAR2(1)"},
          {"data_emissao", "DATE", kRequired},
          {"situacao", "VARCHAR2(1)", kRequired},
          {"cep_dest", "VARCHAR2(9)"},
          {"valor_total", "NUMBER(15,2)"}},
         {"id_nota_fiscal"}},
        // unidade_medida is the unit as typed on the item, any letter case.
        {"korax_nfe",
         "item_nota",
         {{"id_nota_fiscal", "NUMBER(12)", kRequired},
          {"numero_item", "NUMBER(4)", kRequired},
          {"codigo_produto", "VARCHAR2(20)", kRequired},
          {"quantidade", "NUMBER(15,4)", kRequired},
          {"unidade_medida", "VARCHAR2(6)"},
          {"valor_unitario", "NUMBER(15,4)"},
          {"total_item", "NUMBER(15,4)", kRequired},
          {"cfop", "NUMBER(4)"}},
         {"id_nota_fiscal", "numero_item"}},
    };
}

std::vector<TableDefinition> AllTables() {
    std::vector<TableDefinition> all;
    for (auto* part :
         {&KoraxTables, &KoraxFisTables, &KoraxMatTables, &KoraxVenTables, &KoraxFinTables, &KoraxNfeTables}) {
        auto tables = (*part)();
        std::move(tables.begin(), tables.end(), std::back_inserter(all));
    }
    return all;
}

}  // namespace

const std::vector<TableDefinition>& Tables() {
    static const std::vector<TableDefinition> tables = AllTables();
    return tables;
}

const std::vector<IndexDefinition>& Indexes() {
    static const std::vector<IndexDefinition> indexes = {
        {"korax_nfe", "ix_nota_fiscal_empresa_emissao", "nota_fiscal", {"codigo_empresa", "data_emissao"}},
        // With the invoice as second column, a join that reaches the items by
        // product and by invoice finds each item in one step.
        {"korax_nfe", "ix_item_nota_produto", "item_nota", {"codigo_produto", "id_nota_fiscal"}},
        {"korax_mat", "ix_nota_saida_nota_fiscal", "nota_saida", {"id_nota_fiscal"}},
        {"korax_mat", "ix_nota_entrada_nota_fiscal", "nota_entrada", {"id_nota_fiscal"}},
        // The other foreign keys of the notes, orders and customers, as the
        // ERP has them. With planner statistics and no index on the note's
        // customer, SQLite built one for every sales-force file, walking the
        // customers before the invoices of the period.
        {"korax_mat", "ix_nota_saida_cliente", "nota_saida", {"codigo_cliente"}},
        {"korax_mat", "ix_nota_saida_pedido", "nota_saida", {"sequencial_pedido"}},
        {"korax_mat", "ix_nota_entrada_cliente", "nota_entrada", {"codigo_cliente"}},
        {"korax_mat", "ix_nota_entrada_categoria", "nota_entrada", {"sequencial_categoria_entrada"}},
        {"korax_ven", "ix_pedido_representante", "pedido", {"codigo_representante"}},
        {"korax_ven", "ix_pedido_equipe_venda", "pedido", {"id_equipe_venda"}},
        {"korax_ven", "ix_pedido_categoria", "pedido", {"sequencial_categoria_pedido"}},
        {"korax_ven", "ix_boletim_ocorrencia_pedido", "boletim_ocorrencia_dev", {"sequencial_pedido"}},
        {"korax_fin", "ix_cliente_entidade", "cliente", {"id_entidade"}},
        {"korax_mat",
         "ix_movimento_estoque_saldo",
         "movimento_estoque",
         {"codigo_material", "codigo_almoxarifado", "data_movimento"}},
        {"korax_ven", "ix_boletim_ocorrencia_nota_ent", "boletim_ocorrencia_dev", {"sequencial_nota_entrada"}},
        {"korax_ven", "ix_produto_codigo", "produto", {"codigo_produto"}},
        {"korax_ven", "ix_produto_ean_produto", "produto_ean", {"sequencial_produto", "codigo_empresa"}},
        {"korax_ven", "ix_pedido_cliente", "pedido", {"codigo_cliente"}},
        {"korax_ven", "ix_integracao_neogrid_empresa", "integracao_neogrid", {"codigo_empresa"}},
        {"korax_ven",
         "ix_produto_neogrid_integracao",
         "produto_neogrid",
         {"id_integracao_neogrid", "sequencial_produto"}},
        {"korax_ven", "ix_integracao_neogrid_fil_int", "integracao_neogrid_filiais", {"id_integracao_neogrid"}},
        {"korax_ven", "ix_historico_neogrid_integr", "historico_neogrid", {"id_integracao_neogrid", "data_integracao"}},
    };
    return indexes;
}

const std::vector<SequenceDefinition>& Sequences() {
    static const std::vector<SequenceDefinition> sequences = {
        {"korax_ven", "sq_integracao_neogrid", 1, "integracao_neogrid", "id_integracao_neogrid"},
        {"korax_ven", "sq_produto_neogrid", 1, "produto_neogrid", "id_produto_neogrid"},
        {"korax_ven", "sq_integracao_neogrid_filiais", 1, "integracao_neogrid_filiais",
         "id_integracao_neogrid_filiais"},
        {"korax_ven", "sq_historico_neogrid", 1, "historico_neogrid", "id_historico_neogrid"},
    };
    return sequences;
}

bool IsModuleObject(std::string_view name) {
    return data::LowerAscii(std::string(name)).find("neogrid") != std::string::npos;
}

const TableDefinition* FindTable(std::string_view schema, std::string_view table) {
    for (const auto& definition : Tables()) {
        if (data::EqualsIgnoreCase(definition.schema, schema) && data::EqualsIgnoreCase(definition.name, table))
            return &definition;
    }
    return nullptr;
}

const ColumnDefinition* FindColumn(const TableDefinition& table, std::string_view column) {
    for (const auto& definition : table.columns) {
        if (data::EqualsIgnoreCase(definition.name, column)) return &definition;
    }
    return nullptr;
}

}  // namespace erp
