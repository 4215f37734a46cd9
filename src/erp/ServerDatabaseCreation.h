#pragma once

#include <optional>
#include <string>

#include "DatabaseCreation.h"

namespace data {
class PgSession;
}

namespace erp {

// Creates the ERP on a PostgreSQL database through `session`, opened by a
// role that may create schemas there and create roles (said before anything
// is made): the engine's functions (engine::InstallPostgresFunctions), the
// ERP's schemas, tables, keys, indexes and sequences, its routines as server
// functions, and the two login roles of the cluster, KORAX$ADMIN and
// KORAX_USER (only SCRAM verifiers of their passwords reach the server; the
// administrator is no member of KORAX_USER, whose rights the engine's SET
// ROLE reaches by a logon as it). A role that already exists (another ERP
// database on the cluster) keeps its password: the given one must log on as
// it, or the creation is refused. KORAX_USER's password is also checked by
// the engine against the hash in `options`, as on the embedded database; on
// request the demo data, loaded in bulk. The database must hold no ERP
// schema, unless `replace`, which drops them first; a second creation in the
// same database at once is refused. All or nothing: one transaction. `where`
// names the database in messages. Raises ErpError.
std::optional<DemoSummary> CreateServerDatabase(data::PgSession& session, const std::string& where,
                                                const CreationOptions& options, const std::string& adminPassword,
                                                const std::string& rolePassword, bool replace);

// criar-banco --atualizar-funcoes: installs this version of the engine's
// functions in a database that holds the ERP, through `session` opened by
// the ERP's owner (the owner of schema korax) or a superuser; refused for
// any other role and for a database without the ERP. Raises ErpError.
void UpdateServerFunctions(data::PgSession& session, const std::string& where);

}  // namespace erp
