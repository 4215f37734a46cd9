#pragma once

#include <string>
#include <vector>

namespace console {

// The statements of the console's screens, as the screens run them.

// The integrations of one company (:codigo_empresa) with the supplier's name
// and a label for the layout.
std::vector<std::string> ListaIntegracoes();

// The products of one integration (:id_integracao_neogrid).
std::vector<std::string> ProdutosIntegracao();
// The branches of one integration (:id_integracao_neogrid).
std::vector<std::string> FiliaisIntegracao();
// The generation log of one integration (:id_integracao_neogrid), newest first.
std::vector<std::string> HistoricoIntegracao();

// The pickers' statements. The integration's key and company come from its
// row and are written in as numbers.
std::string PesquisaFornecedor();
std::string PesquisaProduto(double idIntegracao, double codigoEmpresa);
std::string PesquisaFilial(double idIntegracao);

// A number as the statements carry it: digits, no exponent.
std::string NumeroSql(double value);

}  // namespace console
