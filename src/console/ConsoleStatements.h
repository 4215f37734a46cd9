#pragma once

#include <string>

namespace console {

// The statements of the console's screens, as the screens run them. The
// fixed ones are the texts of their own files, sql/<name>.sql, compiled in
// (cmake/EmbedStatements.cmake).

// The integrations of one company (:codigo_empresa) with the supplier's name
// and a label for the layout.
std::string ListaIntegracoes();

// The products of one integration (:id_integracao_neogrid).
std::string ProdutosIntegracao();
// The branches of one integration (:id_integracao_neogrid).
std::string FiliaisIntegracao();
// The generation log of one integration (:id_integracao_neogrid), newest first.
std::string HistoricoIntegracao();

// The pickers' statements. The search dialog wraps them in its own statement
// and binds only its search value, so the integration's key and company come
// from its row and are written in as numbers: those two are built here.
std::string PesquisaFornecedor();
std::string PesquisaProduto(double idIntegracao, double codigoEmpresa);
std::string PesquisaFilial(double idIntegracao);

// A number as the statements carry it: digits, no exponent.
std::string NumeroSql(double value);

}  // namespace console
