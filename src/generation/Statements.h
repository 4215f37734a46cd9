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

// The product's EAN-13 or EAN-14 code of the company `companyColumn`, else
// `fallback`, named `numero_cod_barras`.
std::string CodigoBarras(const std::string& companyColumn, const std::string& fallback);

}  // namespace generation::statements
