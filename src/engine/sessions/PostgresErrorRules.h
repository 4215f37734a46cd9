#pragma once

#include <string>

#include "OdbcError.h"
#include "PgError.h"

namespace engine {

// A server refusal in the engine's words, with what was being done
// (`context`: "ao executar ..."): the engine's own server functions raise
// "ORA-nnnnn: ..." (SQLSTATE NGORA), which keeps its code as the SQLite
// target's functions do; conditions the data layer leaves without an Oracle
// code gain Oracle's; any other keeps the data layer's mapping.
// The same refusal comes from libpq or from PostgreSQL's ODBC driver, and
// goes on as the error type of its client.
[[noreturn]] void ThrowPostgresErrorAsOracle(const data::PgError& e, const std::string& context);
[[noreturn]] void ThrowPostgresErrorAsOracle(const data::OdbcError& e, const std::string& context);

}  // namespace engine
