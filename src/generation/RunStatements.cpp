/*
 * Builds the SQL text for choosing a run's integrations and naming their files, for the header and
 * trailer records, and for the barcode lookup. Values arrive through bind variables such as
 * :id_integracao_neogrid, while the helpers splice their arguments directly into the statement, so
 * these must be valid SQL fragments or literal contents.
 */
#include "Statements.h"

namespace generation::statements {

namespace {

// For company 7 and kind CADPROD the name begins 07_ACC_CADPROD_, followed by the period's end
// date. The line ends in a comma, so another column must follow it.
std::string NeoGridName(const char* kind, const char* alias) {
    return "       LPAD(E.CODIGO_EMPRESA,2,0)||'_ACC_'||'" + std::string(kind) +
           "_'||to_char(:data_final,'YYYYMMDD')||'.txt' " + alias + ",\n";
}

// SSSSS is the seconds since midnight, five digits: 00065 at 00:01:05. The last column of the
// select list must drop its comma, which is what the flag is for.
std::string MtrixName(const char* kind, const char* alias, bool last) {
    return "       '" + std::string(kind) +
           "'||I.SIGLA_NOME_ARQUIVO||TO_CHAR(SYSDATE,'DDMMYYYYHH24MISS')||TO_CHAR(SYSDATE,'SSSSS')||'.TXT' " + alias +
           (last ? "\n" : ",\n");
}

}  // namespace

// With :id_integracao_neogrid at 0 the decode compares the identifier with itself and keeps every
// integration; another value keeps just that one. Inactive integrations and those without a row in
// produto_neogrid are left out in both cases.
std::string Q_EmpresaSelecionada() {
    return "select e.codigo_empresa,\n"
           "       i.id_integracao_neogrid,\n"
           "       i.integracao_neogrid_caminho,\n"
           "       i.layout_integracao,\n" +
           NeoGridName("CADPROD", "nome_arquivo_produtos") + NeoGridName("CADSITE", "nome_arquivo_cds") +
           NeoGridName("POSESTQ", "nome_arquivo_estoque") + NeoGridName("SELLOUT", "nome_arquivo_vendas") +
           NeoGridName("SELLOUTALL", "nome_arquivo_vendas_resumo") + NeoGridName("PDVS", "nome_arquivo_clientes") +
           MtrixName("VENDAS", "mtrix_arquivo_vendas", false) + MtrixName("ESTOQUE", "mtrix_arquivo_estoque", false) +
           MtrixName("CLIENTES", "mtrix_arquivo_clientes", false) +
           MtrixName("FORCAVENDAS", "mtrix_arquivo_forcavendas", false) +
           MtrixName("PRODUTOS", "mtrix_arquivo_produtos", true) +
           "from korax_ven.integracao_neogrid i,\n"
           "     korax_fis.empresa e\n"
           "where i.codigo_empresa = e.codigo_empresa\n"
           "and exists (select 1 from korax_ven.produto_neogrid pn where pn.id_integracao_neogrid = "
           "i.id_integracao_neogrid)\n"
           "and i.id_integracao_neogrid = "
           "decode(:id_integracao_neogrid,0,i.id_integracao_neogrid,:id_integracao_neogrid)\n"
           "and i.ativo = 1\n"
           "order by e.codigo_empresa";
}

std::string Q_historico() { return "select * from korax_ven.historico_neogrid"; }

std::string Q_Cabecalho() {
    return "select 'H' tipo_registro,\n"
           "       e.cgc cnpj_distribuidor,\n"
           "       to_char(trunc(sysdate),'YYYYMMDD') data_arquivo\n"
           "from korax_fis.empresa e,\n"
           "     korax_ven.integracao_neogrid i\n"
           "where e.codigo_empresa = i.codigo_empresa\n"
           "and i.id_integracao_neogrid = :id_integracao_neogrid";
}

std::string Q_CabecalhoMovimento() {
    return "select 'H' tipo_registro,\n"
           "       e.cgc cnpj_distribuidor,\n"
           "       to_char(:data_inicial,'YYYYMMDD') data_inicial,\n"
           "       to_char(:data_final,'YYYYMMDD') data_final\n"
           "from korax_fis.empresa e,\n"
           "     korax_ven.integracao_neogrid i\n"
           "where e.codigo_empresa = i.codigo_empresa\n"
           "and i.id_integracao_neogrid = :id_integracao_neogrid";
}

// Gives one 'E' row for each row of config_korax, so a single trailer depends on that table
// holding one row.
std::string Q_Fim() { return "Select 'E' registro from korax.config_korax"; }

// The surrounding statement must define the alias pr. Without "rownum = 1" a product with two
// matching codes would make the scalar subquery fail; with no ordering, which of them is taken is
// unspecified. The fallback applies when no code is found.
std::string CodigoBarrasExpression(const std::string& companyColumn, const std::string& fallback) {
    return "nvl((select pean.codigo_ean\n"
           "            from korax_ven.produto_ean pean\n"
           "            where pean.sequencial_produto = pr.sequencial_produto\n"
           "            and pean.codigo_empresa = " +
           companyColumn +
           "\n"
           "            and pean.padrao in ('13','14')\n"
           "            and rownum = 1), " +
           fallback + ")";
}

std::string CodigoBarras(const std::string& companyColumn, const std::string& fallback) {
    return "       " + CodigoBarrasExpression(companyColumn, fallback) + " numero_cod_barras";
}

}  // namespace generation::statements
