#pragma once

#include <string>

// The statements of the generation run, in the Oracle dialect, as the run
// sends them. Each is the text of its own file, sql/<name>.sql, compiled in
// (cmake/EmbedStatements.cmake).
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
// The sell-out rows of the movement files come from the ERP's invoices: the
// items of invoices issued for sales orders (outgoing) and the items of
// invoices that brought goods back, tied to the returned order (returns),
// limited to one integration and a period of emission dates, with the same
// aliases in every file (i, f, p, pr, pro, nf, inf, ns / ne, bo, ct, pd, c, r,
// e). The repetitions that several occurrence records give for one returned
// item are grouped away; a group holds alike items of one return invoice, so
// its first item names it. Records of one billing date and document come by
// invoice and item.
std::string Q_Vendas();
std::string Q_Clientes();
// The title line, then one line per transaction type, by its code.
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
// Per customer, its latest purchase in the three months: of the latest date,
// the invoice with the highest identifier, and of it the first item. The
// customers are numbered by "codigo_cliente + 0", not by the key itself: with
// planner statistics SQLite would read the customers in key order to spare
// the numbering its sort, and look for the invoices of the window once per
// customer and product.
std::string Q_MTrixv11MovimentoForcaVendas();
std::string Q_MTrixv11CabecalhoProduto();
std::string Q_MTrixv11IdentificacaoProduto();
std::string Q_MTrixv11MovimentoProduto();

}  // namespace generation::statements
