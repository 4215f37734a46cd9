#pragma once

#include <string>
#include <vector>

#include "OdbcParameters.h"
#include "PgParameters.h"

namespace engine {

// The PostgreSQL printer's text made ready for an ODBC driver: each "$n"
// marker becomes "?" bound to parameter n, a marker written twice bound
// twice (ODBC counts markers). Text between single or double quotes and a
// '$' inside a name (KORAX$ADMIN) are left as written. With `types`, the
// marker of parameter n whose types[n] is not empty is written
// "CAST(? AS type)". Raises data::DataError for a marker past the text's
// parameters.
data::OdbcStatementText OdbcTextOfServerText(const data::PgStatementText& text,
                                             const std::vector<std::string>& types = {});

}  // namespace engine
