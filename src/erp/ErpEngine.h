#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Engine.h"

namespace engine {
class OdbcSourceEngine;
class OracleEngine;
class PostgresEngine;
}  // namespace engine

namespace erp {

// The engine that runs the module's statements on an ERP database: the
// Oracle-dialect engine with the ERP's routines plugged in. The database
// parameter decides where: a file is the embedded database (SQLite), a
// postgresql:// URI or libpq keywords a PostgreSQL server, which checks the
// user and password itself (the user named as Oracle names it: KORAX$ADMIN
// is the server's role korax$admin), and "odbc:" with a connection string or
// data source name an ODBC data source, in the dialect of the product its
// driver reports, with the server's routines and logon check.
class ErpEngine : public data::Engine {
public:
    ErpEngine();
    ~ErpEngine() override;

    std::unique_ptr<data::EngineSession> Open(const data::ParameterList& parameters) override;

    // SYSDATE's source on every target (tests freeze it).
    void SetClock(std::function<double()> clock);

private:
    std::shared_ptr<engine::OracleEngine> embedded_;
    std::shared_ptr<engine::PostgresEngine> server_;
    std::shared_ptr<engine::OdbcSourceEngine> odbc_;
};

std::shared_ptr<data::Engine> CreateErpEngine();

}  // namespace erp
