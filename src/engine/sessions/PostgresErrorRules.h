#pragma once

#include <string>

#include "PgError.h"

namespace engine {

// A server refusal in the engine's words, with what was being done
// (`context`: "ao executar ..."): the engine's own server functions raise
// "ORA-nnnnn: ..." (SQLSTATE NGORA), which keeps its code as the SQLite
// target's functions do; conditions the data layer leaves without an Oracle
// code gain Oracle's; any other keeps the data layer's mapping.
[[noreturn]] void ThrowPostgresErrorAsOracle(const data::PgError& e, const std::string& context);

}  // namespace engine
