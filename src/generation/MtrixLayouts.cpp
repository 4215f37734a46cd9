#include "MtrixLayouts.h"

namespace generation::mtrix {

namespace {

const PositionalLayout& CompanyHeader() {
    static const PositionalLayout layout{{{"tipo_registro", 1}, {"identificador", 7}, {"cnpj", 14}}, {}, {}};
    return layout;
}

}  // namespace

const PositionalLayout& CabecalhoVenda() { return CompanyHeader(); }
const PositionalLayout& CabecalhoClientes() { return CompanyHeader(); }
const PositionalLayout& CabecalhoForcaVendas() { return CompanyHeader(); }

const PositionalLayout& MovimentoVenda() {
    static const PositionalLayout layout{
        {{"tipo_registro", 1},
         {"cnpj_empresa", 14},
         {"cnpj_cliente", 18},
         {"data_faturamento", 8},
         {"numero_documento", 20},
         {"codigo_produto", 14},
         {"quantidade_vendida", 20, "000000000000000.0000"},
         {"valor_unitario", 8, "00000.00"},
         {"representante", 20},
         {"campo_reservado", 10},
         {"tipo_documento", 1},
         {"cep_cliente", 9},
         {"codigo_lote", 13},
         {"validade_lote", 6},
         {"validade_lote_dia", 2},
         {"pedido_sugerido", 1},
         {"preco_dolar", 8},
         {"tipo_unidade", 4}},
        {{"valor_quantidade", FieldLimit::Quantity, "quantidade_vendida"},
         {"valor_preco", FieldLimit::UnitPrice, "valor_unitario"},
         {"valor_cep", FieldLimit::PostalCode, "cep_cliente"}},
        {{"nota", "nota"}, {"produto", "produto"}}};
    return layout;
}

const PositionalLayout& CabecalhoEstoque() {
    static const PositionalLayout layout{
        {{"tipo_registro", 1}, {"identificador", 7}, {"cnpj", 14}, {"DATA_ESTOQUE", 8}}, {}, {}};
    return layout;
}

const PositionalLayout& MovimentoEstoque() {
    static const PositionalLayout layout{{{"tipo_registro", 1},
                                          {"cnpj_empresa", 14},
                                          {"numero_cod_barras", 14},
                                          {"quantidade_estoque", 20, "000000000000000.0000"},
                                          {"codigo_lote", 20},
                                          {"validade_lote", 8},
                                          {"unidade_medida", 4}},
                                         {{"valor_estoque", FieldLimit::Stock, "quantidade_estoque"}},
                                         {{"produto", "produto"}}};
    return layout;
}

const PositionalLayout& MovimentoClientes() {
    static const PositionalLayout layout{{{"tipo_registro", 1},
                                          {"cnpj_empresa", 14},
                                          {"cnpj_cliente", 18},
                                          {"razao_social_cliente", 40},
                                          {"endereco_cliente", 40},
                                          {"bairro_cliente", 30},
                                          {"cep_cliente", 9},
                                          {"cidade_cliente", 30},
                                          {"estado_cliente", 30},
                                          {"contato_cliente", 20},
                                          {"telefone_cliente", 40},
                                          {"cnpj_cliente", 18},
                                          {"setor_entrega", 10},
                                          {"reservado", 10},
                                          {"codigo_segmento", 10},
                                          {"representatividade", 6, "000.00"}},
                                         {{"valor_cep", FieldLimit::PostalCode, "cep_cliente"}},
                                         {{"cliente", "cliente"}}};
    return layout;
}

const PositionalLayout& MovimentoForcaVendas() {
    static const PositionalLayout layout{{{"tipo_registro", 1},
                                          {"cnpj_empresa", 14},
                                          {"cnpj_cliente", 18},
                                          {"codigo_gerente", 13},
                                          {"nome_gerente", 50},
                                          {"codigo_supervisor", 13},
                                          {"nome_supervisor", 50},
                                          {"codigo_representante", 20},
                                          {"nome_representante", 50}},
                                         {},
                                         {}};
    return layout;
}

const PositionalLayout& CabecalhoProduto() {
    static const PositionalLayout layout{{{"tipo_registro", 1}, {"identificador", 10}, {"data_cadastro", 8}}, {}, {}};
    return layout;
}

const PositionalLayout& IdentificacaoProduto() {
    static const PositionalLayout layout{{{"tipo_registro", 1}, {"cnpj_empresa", 14}}, {}, {}};
    return layout;
}

const PositionalLayout& MovimentoProduto() {
    static const PositionalLayout layout{{{"tipo_registro", 1},
                                          {"cnpj_fornecedor", 18},
                                          {"razao_social_fornecedor", 30},
                                          {"codigo_interno_produto", 14},
                                          {"tipo_embalagem", 1},
                                          {"numero_cod_barras", 14},
                                          {"tipo_codigo_barras", 1},
                                          {"descricao_produto", 100},
                                          {"divisao_produto", 40},
                                          {"campo_reservado", 30},
                                          {"status_produto", 1},
                                          {"campo_reservado2", 27}},
                                         {},
                                         {}};
    return layout;
}

}  // namespace generation::mtrix
