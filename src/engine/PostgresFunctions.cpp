/*
 * Brings a database's copy of the engine's server functions to the version the engine carries. The
 * installed version is read by calling a function that the install itself writes, first before any
 * transaction, so a database already up to date costs one query, then again once the advisory lock
 * is held. A failure after that first check is rolled back and raised again with its text and
 * code.
 */
#include "PostgresFunctions.h"

#include <string>

#include "PgError.h"
#include "PgParameters.h"
#include "PgSession.h"
#include "PgStatement.h"

namespace engine {

namespace {

// An advisory lock key of the engine's own ("neogrid" in ASCII).
constexpr const char* kInstallLock = "SELECT pg_catalog.pg_advisory_xact_lock(110101103114105100)";

// The version installed, empty when the schema or its version function is missing.
std::string InstalledVersion(data::PgSession& session) {
    try {
        data::PgStatement statement(session, data::PrepareForPostgres("SELECT neogrid_oracle.script_version()"));
        data::Value value;
        if (!statement.Step()) return {};
        statement.ReadColumn(0, value);
        return value.IsNull() ? std::string() : value.AsText();
    } catch (const data::PgError& e) {
        // 3F000: no such schema; 42883: no such function.
        if (e.SqlState() == "3F000" || e.SqlState() == "42883") return {};
        throw;
    }
}

}  // namespace

void InstallPostgresFunctions(data::PgSession& session) {
    const std::string version = PostgresFunctionsVersion();
    if (InstalledVersion(session) == version) return;
    try {
        session.BeginTransaction();
        // The lock belongs to the transaction, so COMMIT or ROLLBACK releases it and no unlock
        // call is needed.
        session.Execute(kInstallLock);
        if (InstalledVersion(session) != version) {
            session.Execute(PostgresFunctionsScript());
            // Written in the script's own transaction, so a version is recorded only if its script
            // was committed too.
            session.Execute("CREATE OR REPLACE FUNCTION neogrid_oracle.script_version() RETURNS text "
                            "LANGUAGE sql IMMUTABLE AS $f$SELECT '" + version + "'::text$f$");
        }
        session.Commit();
    } catch (const data::EngineError& e) {
        session.ExecuteQuietly("ROLLBACK");
        throw data::EngineError(std::string("Falha ao instalar as funções do motor Oracle no esquema neogrid_oracle "
                                            "do PostgreSQL (o usuário precisa de CREATE no banco na primeira "
                                            "conexão): ") + e.what(),
                                e.Code());
    }
}

}  // namespace engine
