#pragma once

#include <string>

// The statements of the generation run, in the Oracle dialect, as the run
// sends them.
namespace generation::statements {

// The run: the integrations to process with their file names; the history.
std::string Q_EmpresaSelecionada();
std::string Q_historico();

// The NeoGrid envelope: header with the current date, header with the
// period, trailer.
std::string Q_Cabecalho();
std::string Q_CabecalhoMovimento();
std::string Q_Fim();

// NeoGrid catalogue: product records and the distribution-site record.
std::string Q_Produto();
std::string Q_CDS();

// NeoGrid movement: stock position, sell-out, points of sale, summary.
std::string Q_PosicaoEstoque();
std::string Q_Vendas();
std::string Q_Clientes();
std::string Q_ResumoVendas();

// Mtrix version 11: a header per file, then the records. The detail
// statements give the record's fields first, then the raw values that the
// fields' patterns would cut and the columns that name the record; the
// record writer checks those before it writes a record.
std::string Q_MTrixv11CabecalhoVenda();
std::string Q_MTrixv11MovimentoVenda();
std::string Q_MTrixv11CabecalhoEstoque();
std::string Q_MTrixv11MovimentoEstoque();
std::string Q_MTrixv11CabecalhoClientes();
std::string Q_MTrixv11MovimentoClientes();
std::string Q_MTrixv11CabecalhoForcaVendas();
std::string Q_MTrixv11MovimentoForcaVendas();
std::string Q_MTrixv11CabecalhoProduto();
std::string Q_MTrixv11IdentificacaoProduto();
std::string Q_MTrixv11MovimentoProduto();

// The enabled products of an integration with their material, family, unit
// and the integration's supplier (p the enabled product, pr the product).
std::string CatalogueSource();

// The product's EAN-13 or EAN-14 code of the company `companyColumn`, else
// `fallback`, named `numero_cod_barras`.
std::string CodigoBarras(const std::string& companyColumn, const std::string& fallback);
// The same code alone, for use inside an expression.
std::string CodigoBarrasExpression(const std::string& companyColumn, const std::string& fallback);

}  // namespace generation::statements
