#include "PostgresOdbcClient.h"

#include <sqlext.h>

#include "OdbcEngine.h"
#include "PostgresOdbcStatement.h"
#include "PostgresServerLookups.h"

namespace engine {

namespace {

std::unique_ptr<data::OdbcSession> AsOdbc(std::unique_ptr<data::EngineSession> session) {
    auto* odbc = dynamic_cast<data::OdbcSession*>(session.get());
    if (!odbc) throw data::EngineError("A sessão dada ao cliente ODBC do PostgreSQL não é uma sessão ODBC");
    return std::unique_ptr<data::OdbcSession>(static_cast<data::OdbcSession*>(session.release()));
}

}  // namespace

PostgresOdbcClient::PostgresOdbcClient(std::unique_ptr<data::EngineSession> session, data::ParameterList logon)
    : current_(AsOdbc(std::move(session))), logon_(std::move(logon)) {
    process_ = ServerRows(*current_, "SELECT pg_catalog.pg_backend_pid()").at(0).at(0).AsInteger();
}

PostgresOdbcClient::~PostgresOdbcClient() = default;

std::unique_ptr<data::EngineStatement> PostgresOdbcClient::PrepareServerText(data::PgStatementText text) {
    return std::make_unique<PostgresOdbcStatement>(*current_, std::move(text));
}

bool PostgresOdbcClient::InTransaction() const {
    // The ODBC session turns autocommit off for the length of a transaction.
    SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
    return SQL_SUCCEEDED(
               SQLGetConnectAttr(current_->Handle(), SQL_ATTR_AUTOCOMMIT, &autocommit, SQL_IS_UINTEGER, nullptr)) &&
           autocommit == SQL_AUTOCOMMIT_OFF;
}

std::unique_ptr<PostgresServerClient> PostgresOdbcClient::OpenAs(const std::string& role, const std::string& password) {
    data::ParameterList parameters = logon_;
    parameters.Set("User_Name", role);
    data::ParameterList withPassword = parameters;
    withPassword.Set("Password", password);
    auto opened = data::OdbcEngine().Open(withPassword);
    return std::make_unique<PostgresOdbcClient>(std::move(opened), std::move(parameters));
}

void PostgresOdbcClient::TakeOver(std::unique_ptr<PostgresServerClient> fresh) {
    auto& other = dynamic_cast<PostgresOdbcClient&>(*fresh);
    try {
        current_->Rollback();
    } catch (const data::EngineError&) {
        // A connection that cannot end its transaction ends it as it closes.
    }
    retired_.push_back(std::move(current_));
    current_ = std::move(other.current_);
    process_ = other.process_;
}

}  // namespace engine
