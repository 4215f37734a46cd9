#pragma once

#include <optional>
#include <string>

namespace console {

// The widths of the integration's columns that the editor's boxes hold to
// (korax_ven.integracao_neogrid: codigo_fornecedor NUMBER(10),
// integracao_neogrid_caminho VARCHAR2(500), sigla_nome_arquivo VARCHAR2(20)).
inline constexpr int kDigitosFornecedor = 10;
inline constexpr int kLarguraCaminho = 500;
inline constexpr int kLarguraSigla = 20;

// What the run would refuse in an integration's header, told in the editor's
// words; nothing when the run takes it. The folder by its text alone (the run's
// own rule: absolute, without ".."); whether it exists is the editor's to ask.
std::optional<std::string> RecusaCaminho(const std::string& caminho);
// The tag goes into every file name exchanged with the partner: only the
// characters such a name carries safely (letters without accents, digits,
// "_" and "-"), at most the column's width.
std::optional<std::string> RecusaSigla(const std::string& sigla);

}  // namespace console
