#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine.h"
#include "Routines.h"
#include "SchemaCatalog.h"
#include "TranslationCache.h"

namespace data {
class PgSession;
}

namespace engine {

// The module's Oracle-dialect SQL on a PostgreSQL server, with Oracle's
// semantics: the counterpart of OracleEngine, through the same parser and
// passes, printed by PostgresPrinter and run through data::PgSession.
// Parameter lines read as data::PgEngine reads them ("Database": a
// postgresql:// URI or libpq keywords; "User_Name", "Password"); the
// registry's logon check, when it has one, runs as on SQLite. Opening a
// session checks the engine's server functions (schema neogrid_oracle,
// PostgresFunctions.sql: CheckPostgresFunctions) and never installs them.
// Sequences are the server's own;
// tables and sequences SCHEMA.NAME are the objects NAME of the schema SCHEMA.
// The registry's routines run in the engine: PL/SQL calls, and calls in a
// query whose arguments read no column (once per execution, before it);
// a routine called with a column is the server's function of its name
// (PostgresObjectName). SET ROLE runs the registry's role check, then for a
// server login role of that name logs on anew as it with the password (the
// server checks it; the new connection replaces the session's, its settings
// and state kept), or takes a server role without a login by SET ROLE when
// the user may.
class PostgresEngine : public data::Engine {
public:
    explicit PostgresEngine(std::shared_ptr<const RoutineRegistry> registry = nullptr);

    std::unique_ptr<data::EngineSession> Open(const data::ParameterList& parameters) override;

    // SYSDATE's source, days since 1899-12-30 (local wall clock by default).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Forgets the kept translations: needed after the columns of a table
    // that a kept statement selects with * change.
    void ClearCache() { cache_->Clear(); }

private:
    std::shared_ptr<const RoutineRegistry> registry_;
    std::shared_ptr<TranslationCache> cache_;
    std::function<double()> clock_;
};

// What the engine adds to a session of the data layer, and how it reads the
// server's tables: for a client of its own (a benchmark's bare libpq loop)
// that runs the engine's translations as the engine runs them.
const std::string& PostgresSessionSettings();
std::unique_ptr<SchemaCatalog> PostgresCatalog(data::PgSession& session);

}  // namespace engine
