#pragma once

#include <memory>
#include <string>

#include "Engine.h"

namespace erp {

// The engine that runs the module's statements on the embedded ERP database:
// the Oracle-dialect engine with the ERP's routines plugged in.
std::shared_ptr<data::Engine> CreateErpEngine();

// The same on an ERP database on a PostgreSQL server: the Oracle-dialect
// engine printing for PostgreSQL, with the ERP's routines. The server
// checks the user and password itself.
std::shared_ptr<data::Engine> CreateErpServerEngine();

// Whether a database argument names a server (a postgresql:// URI or libpq
// "keyword=value" text) rather than the embedded database's file.
bool IsServerDatabase(const std::string& database);

}  // namespace erp
