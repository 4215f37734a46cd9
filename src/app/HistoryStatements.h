#pragma once

#include <string>

// The statements of the history command, in the Oracle dialect, each the
// text of its own file, sql/<name>.sql, compiled in (cmake/EmbedStatements.cmake).
namespace app::statements {

// The runs of one integration (or of all: 0) recorded from the day
// :data_inicial to the day :data_final, oldest first.
std::string HistoricoExecucoes();
// The integration (or all: 0), active or not, with its number of products.
std::string HistoricoIntegracoes();
// The periods that runs which succeeded covered, those that reach into the
// days :data_inicial to :data_final, per integration and by their first day.
std::string HistoricoPeriodosCobertos();

}  // namespace app::statements
