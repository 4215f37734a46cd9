#pragma once

namespace data {
class PgSession;
}

namespace engine {

// The schema of the engine's server functions on PostgreSQL (neogrid_oracle):
// Oracle's functions and operators as PostgresPrinter writes them. The text
// is PostgresFunctions.sql; its version is a digest of that text.
const char* PostgresFunctionsScript();
const char* PostgresFunctionsVersion();

// Makes sure the database of `session` holds this version of the schema:
// checks it, and when it is missing or another version installs it in one
// transaction under an advisory lock (sessions opening together install it
// once). Raises data::EngineError naming what failed, and what the user
// lacks when the server refuses to create it.
void InstallPostgresFunctions(data::PgSession& session);

}  // namespace engine
