/*
 * Pairs the column names of the NeoGrid queries with the format expected of each value, one layout
 * per kind of record. The field order repeats the select list of the matching query in
 * NeoGridStatements.cpp, so a column added, moved or renamed there must change here as well. Each
 * function builds its layout once, on the first call, and returns a reference to that same
 * constant object, which stays valid until the program ends.
 */
#include "NeoGridLayouts.h"

namespace generation::neogrid {

using namespace format;

// The distributor's CNPJ takes the as-stored format, unlike the company's CNPJ in the detail
// records, which their queries pass through korax.so_numero.
const DelimitedLayout& Cabecalho() {
    static const DelimitedLayout layout{
        {{"tipo_registro", Literal("H")}, {"cnpj_distribuidor", CnpjAsStored()}, {"data_arquivo", Date()}}};
    return layout;
}

// Differs from Cabecalho in carrying both ends of the period instead of one file date.
const DelimitedLayout& CabecalhoMovimento() {
    static const DelimitedLayout layout{{{"tipo_registro", Literal("H")},
                                         {"cnpj_distribuidor", CnpjAsStored()},
                                         {"data_inicial", Date()},
                                         {"data_final", Date()}}};
    return layout;
}

const DelimitedLayout& Fim() {
    static const DelimitedLayout layout{{{"registro", Literal("E")}}};
    return layout;
}

// Mirrors Q_Produto. The supplier's CNPJ is as stored because the query selects f.cgc directly.
// Blank fields are those the query selects as null, and the volume is the constant 1 * 1000.
// OrProductCode refers to the field codigo_interno by its name, so renaming that field means
// changing the argument too.
const DelimitedLayout& Produto() {
    static const DelimitedLayout layout{{{"tipo_registro", Literal("V")},
                                         {"cnpj_fornecedor", CnpjAsStored()},
                                         {"descricao_fornecedor", Text()},
                                         {"codigo_interno", Text().Unique()},
                                         {"descricao_produto", Text().AtMost(60)},
                                         {"codigo_grupo", Digits()},
                                         {"descricao_grupo", Text()},
                                         {"codigo_familia", Blank()},
                                         {"descricao_familia", Blank()},
                                         {"codigo_subfamilia", Blank()},
                                         {"descricao_subfamilia", Blank()},
                                         {"tipo_codigo_barras", Literal("E")},
                                         {"numero_cod_barras", BarCode().OrProductCode("codigo_interno")},
                                         {"tipo_unidade_venda", Text()},
                                         {"unidade_produto", Literal("UN")},
                                         {"volume_embalagem", Literal("1000")},
                                         {"status_produto", Code("A|I")},
                                         // Empty for a material never changed.
                                         {"data_cadastro", Date().Optional()}}};
    return layout;
}

// Mirrors Q_CDS, whose substr(...,1,60) calls keep the name, city and district within the limits
// of 60 set here. Only the district may be empty.
const DelimitedLayout& CDS() {
    static const DelimitedLayout layout{{{"tipo_registro", Literal("V")},
                                         {"cnpj_empresa", Cnpj()},
                                         {"descricao_empresa", Text().AtMost(60)},
                                         {"uf", State()},
                                         {"cidade", Text().AtMost(60)},
                                         {"bairro", Text().AtMost(60).Optional()},
                                         {"cep", PostalCode()},
                                         {"status", Code("A|I")}}};
    return layout;
}

// Mirrors Q_PosicaoEstoque. Both CNPJs are reduced by korax.so_numero in the query, hence Cnpj and
// not the as-stored format.
const DelimitedLayout& PosicaoEstoque() {
    static const DelimitedLayout layout{{{"tipo_registro", Literal("V")},
                                         {"cnpj_empresa", Cnpj()},
                                         {"cnpj_fornecedor", Cnpj()},
                                         {"numero_cod_barras", BarCode()},
                                         {"numero_lote", Blank()},
                                         {"validade_lote", Blank()},
                                         {"quantidade_estoque", Number()},
                                         {"tipo_estoque", Literal("H")},
                                         {"data_estoque", Date()}}};
    return layout;
}

// Mirrors the outer select of Q_Vendas, which leaves out the invoice and item keys used for
// sorting. The value is an integer because the query cuts it to two decimals and multiplies by
// 100: 12.34 arrives as 1234. The postal code is as stored, since nf.cep_dest is selected
// unchanged. The codes are those that the outgoing and return rows produce, DV marking a return;
// identificado_pdv is 1 for customer type F and 2 for the rest. The odd spelling of campo_iivre2
// is shared with the query, so change both or neither.
const DelimitedLayout& Vendas() {
    static const DelimitedLayout layout{{{"tipo_registro", Literal("V")},
                                         {"cnpj_empresa", Cnpj()},
                                         {"cnpj_fornecedor", Cnpj()},
                                         {"numero_cod_barras", BarCode()},
                                         {"numero_lote", Blank()},
                                         {"validade_lote", Blank()},
                                         {"quantidade_vendida", Number()},
                                         {"valor_total_item", Integer()},
                                         {"moeda", Literal("BRL")},
                                         {"numero_documento", Digits()},
                                         {"data_faturamento", Date()},
                                         {"tipo_transacao", Code("V|B|T|C|DV")},
                                         {"cfop", Digits().AtMost(4).Optional()},
                                         {"identificado_pdv", Code("1|2")},
                                         {"cnpj_cliente", CnpjOrCpf()},
                                         {"razao_social", Text()},
                                         {"cep_dest", PostalCodeAsStored().Optional()},
                                         {"classificacao_pdv", Blank()},
                                         {"representante", Text().AtMost(60).Optional()},
                                         {"campo_livre1", Blank()},
                                         {"campo_iivre2", Blank()}}};
    return layout;
}

// Mirrors Q_Clientes. Here the postal code has passed through korax.so_numero, so it takes
// PostalCode where Vendas uses the as-stored format. The limits of 60 on the names and the
// representative match the cuts in the query.
const DelimitedLayout& Clientes() {
    static const DelimitedLayout layout{{{"tipo_registro", Literal("V")},
                                         {"cnpj_cliente", CnpjOrCpf()},
                                         {"razao_social", Text().AtMost(60)},
                                         {"nome_fantasia", Text().AtMost(60).Optional()},
                                         {"pais", Literal("BRA")},
                                         {"regiao", Blank()},
                                         {"estado", State().Optional()},
                                         {"cidade", Text().Optional()},
                                         {"bairro", Text().Optional()},
                                         {"endereco", Text().Optional()},
                                         {"grupo_rede", Blank()},
                                         {"classificacao_cliente", Blank()},
                                         {"nome_representante", Text().AtMost(60).Optional()},
                                         {"data_cadastro", Date().Optional()},
                                         {"cep", PostalCode().Optional()},
                                         {"contato", Text().Optional()},
                                         {"status", Literal("A")}}};
    return layout;
}

// The three literals must equal the title row of Q_ResumoVendas, accents included, so both sources
// have to keep the same encoding.
const DelimitedLayout& ResumoVendasTitulo() {
    static const DelimitedLayout layout{
        {{"operacao", Literal("Operação")}, {"quantidade", Literal("Quantidade")}, {"valor", Literal("Valor")}}};
    return layout;
}

// The names are the labels that the decode in Q_ResumoVendas gives to V, B, T, C and DV. Each can
// occur once only, as that query groups by transaction type. A new type needs a code in Vendas, a
// label in the decode and an entry here.
const DelimitedLayout& ResumoVendas() {
    static const DelimitedLayout layout{
        {{"operacao", Code("Vendas|Bonificações|Transferências|Cancelamentos|Devoluções").Unique()},
         {"quantidade", Number()},
         {"valor", Integer()}}};
    return layout;
}

}  // namespace generation::neogrid
