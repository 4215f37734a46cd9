#pragma once

#include <memory>
#include <string>

#include "Engine.h"
#include "PgParameters.h"

namespace engine {

// The client through which the PostgreSQL target reaches its server: libpq
// (data::PgSession) or an ODBC data source whose driver reports PostgreSQL
// (data::OdbcSession). The target's session, statements, catalogue and
// function check run over data::EngineSession; this is what they need
// besides, where the two clients differ.
class PostgresServerClient {
public:
    virtual ~PostgresServerClient() = default;

    // The session statements run on now (another one after TakeOver).
    virtual data::EngineSession& Session() = 0;
    // Runs text without parameters or rows (settings, SET ROLE).
    virtual void Execute(const std::string& sql) = 0;
    // A statement of the PostgreSQL printer's text ($1, $2... markers).
    virtual std::unique_ptr<data::EngineStatement> PrepareServerText(data::PgStatementText text) = 0;
    // Whether a transaction is open on the server.
    virtual bool InTransaction() const = 0;
    // The server's process of the session.
    virtual long long ServerProcess() const = 0;
    // The server for a message, without any password.
    virtual std::string Shown() const = 0;
    // A logon anew as `role` with `password`, to the same server through the
    // same connection text; raises data::EngineError with code 1017 when the
    // server refuses the password.
    virtual std::unique_ptr<PostgresServerClient> OpenAs(const std::string& role, const std::string& password) = 0;
    // Continues on `fresh`'s connection (one OpenAs gave).
    virtual void TakeOver(std::unique_ptr<PostgresServerClient> fresh) = 0;
};

}  // namespace engine
