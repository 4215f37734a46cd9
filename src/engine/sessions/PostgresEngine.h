#pragma once

#include <memory>

#include "PostgresCatalog.h"
#include "PostgresSessionSettings.h"
#include "Routines.h"
#include "TranslatingEngine.h"

namespace engine {

// The module's Oracle-dialect SQL on a PostgreSQL server, with Oracle's
// semantics: the counterpart of OracleEngine, through the same parser and
// passes, printed in the PostgreSQL dialect (PostgresDialect.cpp) and run through data::PgSession.
// Parameter lines read as data::PgEngine reads them ("Database": a
// postgresql:// URI or libpq keywords; "User_Name", "Password"); the
// registry's logon check, when it has one, runs as on SQLite. Opening a
// session checks the engine's server functions (schema neogrid_oracle,
// PostgresFunctions.sql: CheckPostgresFunctions) and never installs them.
// Tables and sequences SCHEMA.NAME are the objects NAME of the schema SCHEMA.
// The registry's routines run in the engine: PL/SQL calls, and calls in a
// query whose arguments read no column (once per execution, before it);
// a routine called with a column is the server's function of its name
// (PostgresObjectName). The session, with SET ROLE: PostgresTargetSession.
class PostgresEngine : public TranslatingEngine {
public:
    explicit PostgresEngine(std::shared_ptr<const RoutineRegistry> registry = nullptr);

private:
    std::unique_ptr<TranslatingSession> Connect(const data::ParameterList& parameters) override;
};

}  // namespace engine
