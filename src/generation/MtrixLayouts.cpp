/*
 * Describes fixed-width records as tables in which each field has a name, a width in characters
 * and a format, and some numbers also a picture. A field starts where the widths before it end, so
 * changing one width or the order shifts everything after it. After the fields come a list of
 * limits tied to fields by name and a list of name pairs, both empty where a record needs none.
 * Each public function builds its table on the first call and returns that same object afterwards,
 * so a caller may keep the reference.
 */
#include "MtrixLayouts.h"

namespace generation::mtrix {

using namespace format;

namespace {

// H, the file's identifier, the company's CNPJ digits right-aligned.
PositionalLayout CompanyHeader(const char* identifier) {
    // The widths 1 + 7 + 14 make 22 characters. The identifier has to fill its 7 exactly, so the
    // callers pad shorter ones with spaces themselves.
    return {{{"tipo_registro", 1, Literal("H")},
             {"identificador", 7, Literal(identifier)},
             {"cnpj", 14, Cnpj().RightAligned()}},
            {},
            {}};
}

}  // namespace

const PositionalLayout& CabecalhoVenda() {
    // "VENDA11" already has 7 characters and needs no padding. The table is a local static, built
    // once even if several threads make the first call together.
    static const PositionalLayout layout = CompanyHeader("VENDA11");
    return layout;
}

const PositionalLayout& CabecalhoClientes() {
    // Five characters and two spaces fill the 7 of the identifier.
    static const PositionalLayout layout = CompanyHeader("PDV10  ");
    return layout;
}

const PositionalLayout& CabecalhoForcaVendas() {
    // Four characters and three spaces fill the same 7.
    static const PositionalLayout layout = CompanyHeader("FV10   ");
    return layout;
}

// Serves sales and returns alike, which is why the quantity is signed and the unit price is not.
// The quantity picture has 15 digits, a point and 4 decimals, 20 characters in all; the price
// picture has 5 digits, a point and 2 decimals, so 99999.99 is the largest value that fits its 8.
// The three limits name the fields they apply to, so renaming a field here means renaming it in
// its limit as well.
const PositionalLayout& MovimentoVenda() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("D")},
                                          {"cnpj_empresa", 14, Cnpj().RightAligned()},
                                          {"cnpj_cliente", 18, CnpjOrCpf()},
                                          {"data_faturamento", 8, Date()},
                                          {"numero_documento", 20, Text()},
                                          {"codigo_produto", 14, BarCode().RightAligned()},
                                          {"quantidade_vendida", 20, Decimal(4).Signed(), "000000000000000.0000"},
                                          {"valor_unitario", 8, Decimal(2), "00000.00"},
                                          {"representante", 20, Digits().Optional()},
                                          {"campo_reservado", 10, Blank()},
                                          // Blank for a return whose order category is none of these.
                                          {"tipo_documento", 1, Code("N|T|B").Optional()},
                                          {"cep_cliente", 9, PostalCodeHyphen().Optional()},
                                          {"codigo_lote", 13, Blank()},
                                          {"validade_lote", 6, Blank()},
                                          {"validade_lote_dia", 2, Blank()},
                                          {"pedido_sugerido", 1, Blank()},
                                          {"preco_dolar", 8, Literal("00000000")},
                                          {"tipo_unidade", 4, Code("0001|0002")}},
                                         {{"valor_quantidade", FieldLimit::Quantity, "quantidade_vendida"},
                                          {"valor_preco", FieldLimit::UnitPrice, "valor_unitario"},
                                          {"valor_cep", FieldLimit::PostalCode, "cep_cliente"}},
                                         {{"nota", "nota"}, {"produto", "produto"}}};
    return layout;
}

// Carries the stock date after the CNPJ, 1 + 7 + 14 + 8 = 30 characters, and so cannot come from
// CompanyHeader. The date uses the day-first format, not the Date() of the sales and product
// records.
const PositionalLayout& CabecalhoEstoque() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("H")},
                                          {"identificador", 7, Literal("ESTOQ11")},
                                          {"cnpj", 14, Cnpj().RightAligned()},
                                          {"DATA_ESTOQUE", 8, DateDayFirst()}},
                                         {},
                                         {}};
    return layout;
}

// The quantity has the same 20-character picture as in the sales record but is not signed. The
// company's CNPJ is not right-aligned here, unlike in the header above it, while the bar code is.
const PositionalLayout& MovimentoEstoque() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("E")},
                                          {"cnpj_empresa", 14, Cnpj()},
                                          {"numero_cod_barras", 14, BarCode().RightAligned()},
                                          {"quantidade_estoque", 20, Decimal(4), "000000000000000.0000"},
                                          {"codigo_lote", 20, Blank()},
                                          {"validade_lote", 8, Blank()},
                                          {"unidade_medida", 4, Code("0001|0002")}},
                                         {{"valor_estoque", FieldLimit::Stock, "quantidade_estoque"}},
                                         {{"produto", "produto"}}};
    return layout;
}

// The customer's CNPJ or CPF stands twice, at characters 16 to 33 and again at 273 to 290, and
// SameAs ties the second to the first by field name. Its 18 characters are what a CNPJ takes with
// punctuation: 14 digits and 4 marks. The postal code's 9 are 8 digits and a hyphen. In the last
// field 100.00 fills the picture's 6 characters exactly.
const PositionalLayout& MovimentoClientes() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("D")},
                                          {"cnpj_empresa", 14, Cnpj()},
                                          {"cnpj_cliente", 18, CnpjOrCpf()},
                                          {"razao_social_cliente", 40, Text()},
                                          {"endereco_cliente", 40, Text().Optional()},
                                          {"bairro_cliente", 30, Text().Optional()},
                                          {"cep_cliente", 9, PostalCodeHyphen().Optional()},
                                          {"cidade_cliente", 30, Text().Optional()},
                                          {"estado_cliente", 30, State().Optional()},
                                          {"contato_cliente", 20, Text().Optional()},
                                          {"telefone_cliente", 40, Text().Optional()},
                                          {"cnpj_cliente", 18, CnpjOrCpf().SameAs("cnpj_cliente")},
                                          {"setor_entrega", 10, Text().Optional()},
                                          {"reservado", 10, Blank()},
                                          {"codigo_segmento", 10, Digits()},
                                          // Blank when the period's sales sum to nothing.
                                          {"representatividade", 6, Decimal(2).Signed().Optional(), "000.00"}},
                                         {{"valor_cep", FieldLimit::PostalCode, "cep_cliente"}},
                                         {{"cliente", "cliente"}}};
    return layout;
}

// Manager, supervisor and representative are each a code and a name, all optional, so a customer
// lacking any of them still gets a record of the full 229 characters.
const PositionalLayout& MovimentoForcaVendas() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("D")},
                                          {"cnpj_empresa", 14, Cnpj()},
                                          {"cnpj_cliente", 18, CnpjOrCpf()},
                                          {"codigo_gerente", 13, Digits().Optional()},
                                          {"nome_gerente", 50, Text().Optional()},
                                          {"codigo_supervisor", 13, Digits().Optional()},
                                          {"nome_supervisor", 50, Text().Optional()},
                                          {"codigo_representante", 20, Digits().Optional()},
                                          {"nome_representante", 50, Text().Optional()}},
                                         {},
                                         {}};
    return layout;
}

// The identifier takes 10 characters here, not 7, with three spaces after "CADPROD", and no CNPJ
// follows it; the company is named by the separate "I" record instead.
const PositionalLayout& CabecalhoProduto() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("H")},
                                          {"identificador", 10, Literal("CADPROD   ")},
                                          {"data_cadastro", 8, Date()}},
                                         {},
                                         {}};
    return layout;
}

// Only the record type and the company's CNPJ, 1 + 14 = 15 characters.
const PositionalLayout& IdentificacaoProduto() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("I")}, {"cnpj_empresa", 14, Cnpj()}}, {}, {}};
    return layout;
}

// Two fields depend on others by name: the bar code can fall back on codigo_interno_produto, and
// the bar code kind is worked out from numero_cod_barras. Both sources stand earlier in the
// record, and renaming either means changing the reference too. The product code and the bar code
// are both 14 wide, so a code that fits its own field also fits the fallback.
const PositionalLayout& MovimentoProduto() {
    static const PositionalLayout layout{{{"tipo_registro", 1, Literal("V")},
                                          {"cnpj_fornecedor", 18, CnpjAsStored()},
                                          {"razao_social_fornecedor", 30, Text()},
                                          // Cut to 14 characters: two longer codes that begin alike would meet.
                                          {"codigo_interno_produto", 14, Text().Unique()},
                                          {"tipo_embalagem", 1, Literal("0")},
                                          {"numero_cod_barras", 14, BarCode().OrProductCode("codigo_interno_produto")},
                                          {"tipo_codigo_barras", 1, BarCodeKind("numero_cod_barras")},
                                          {"descricao_produto", 100, Text()},
                                          {"divisao_produto", 40, Text()},
                                          {"campo_reservado", 30, Blank()},
                                          {"status_produto", 1, Code("A|I")},
                                          {"campo_reservado2", 27, Blank()}},
                                         {},
                                         {}};
    return layout;
}

}  // namespace generation::mtrix
