#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "OdbcError.h"
#include "Routines.h"
#include "TranslatingEngine.h"

namespace engine {

// The module's Oracle-dialect SQL on an ODBC data source, in the dialect of
// the database product its driver reports (SQL_DBMS_NAME). On PostgreSQL
// the session is the PostgreSQL target's, as on libpq (PostgresEngine):
// the same session settings, server-function check, printer, functions and
// SET ROLE, a logon anew as a role reopening the data source with the same
// connection text. On Oracle the statements go as they are written
// (MakeOracleSession, OracleServerSession). Any other product is refused,
// naming it and the data source. Parameter lines as data::OdbcEngine reads them ("Database": an
// ODBC connection string or data source name; "User_Name", given to the
// driver as the server's role name, ServerRoleName; "Password").
class OdbcSourceEngine : public TranslatingEngine {
public:
    explicit OdbcSourceEngine(std::shared_ptr<const RoutineRegistry> registry = nullptr);

private:
    std::unique_ptr<TranslatingSession> Connect(const data::ParameterList& parameters) override;
};

// The product a data source's driver reports, as the engine runs it:
// PostgreSQL's or Oracle's; raises data::EngineError for any other product, the message
// naming the product as reported and the data source as `shownSource` shows it.
data::OdbcDbms SupportedOdbcProduct(std::string_view dbmsName, const std::string& shownSource);

}  // namespace engine
