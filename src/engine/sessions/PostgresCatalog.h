#pragma once

#include <functional>
#include <memory>

#include "SchemaCatalog.h"

namespace data {
class EngineSession;
}

namespace engine {

// The columns of the server's tables as the engine's passes read them: a
// table named as on SQLite (korax_ven__produto) is the server's table of its
// Oracle name, each column's type the declared Oracle type it stands for
// (OracleColumnType), a name the server keeps lower-case Oracle's upper-case
// one. Also for a client of its own (a benchmark's bare libpq loop) that
// runs the engine's translations as the engine runs them.
std::unique_ptr<SchemaCatalog> PostgresCatalog(data::EngineSession& session);
// The same over the session `session` gives at each look-up (a session whose
// connection a logon anew replaces).
std::unique_ptr<SchemaCatalog> PostgresCatalog(std::function<data::EngineSession&()> session);

}  // namespace engine
