#pragma once

#include <optional>
#include <string>

#include "DatabaseCreation.h"

namespace data {
class PgSession;
}

namespace erp {

// Creates the ERP on a PostgreSQL database through `session`, opened by a
// role that may create schemas and roles: the ERP's schemas, tables, keys,
// indexes and sequences, its routines as server functions, the login role
// of KORAX$ADMIN (its password given here, only a SCRAM verifier reaches the
// server) and the role KORAX_USER (its password checked by the engine
// against the hash in `options`, as on the embedded database), and on
// request the demo data, loaded in bulk. The database must hold no ERP
// schema, unless `replace`, which drops them first. All or nothing: one
// transaction. `where` names the database in messages. Raises ErpError.
std::optional<DemoSummary> CreateServerDatabase(data::PgSession& session, const std::string& where,
                                                const CreationOptions& options, const std::string& adminPassword,
                                                bool replace);

}  // namespace erp
