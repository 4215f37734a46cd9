#pragma once

#include <string>

namespace data {
class EngineSession;
class PgSession;
}  // namespace data

namespace engine {

// The schema of the engine's server functions on PostgreSQL (neogrid_oracle):
// Oracle's functions and operators as the PostgreSQL dialect writes them. The text
// is PostgresFunctions.sql; its version is a digest of that text, kept as
// the schema's comment.
const char* PostgresFunctionsScript();
const char* PostgresFunctionsVersion();

// Installs this version of the schema in the database of `session`, inside
// the transaction the caller has open (or one of its own when none is), under
// an advisory lock, with the search path pg_catalog alone. Only criar-banco
// calls it. Refuses a schema neogrid_oracle that belongs to a role other than
// the session's and no superuser, or that holds a function of another role:
// the module's every statement calls these functions. Raises
// data::EngineError naming the schema's owner or what the server refused.
void InstallPostgresFunctions(data::PgSession& session);

// The logon's check: the database holds this version of the schema, owned by
// the owner of the ERP's schema korax or by a superuser, with no function of
// another role. Reads the catalog alone (nothing of the schema runs before
// it is trusted). Raises data::EngineError saying what is wrong and what to
// run (criar-banco, or criar-banco --atualizar-funcoes for another version).
// `where` names the database in those messages. Through libpq or ODBC alike.
void CheckPostgresFunctions(data::EngineSession& session, const std::string& where);

}  // namespace engine
