#pragma once

#include <memory>
#include <string>

#include "PostgresServerClient.h"
#include "TranslatingSession.h"

namespace engine {

// A session on a PostgreSQL database, through libpq or an ODBC data source
// alike (PostgresServerClient), with the engine's server functions
// (PostgresFunctions.sql). Sequences are the server's own; translations hold
// for the database (WhereOf). SET ROLE runs the registry's role check, then
// for a server login role of that name logs on anew as it with the password
// (the server checks it; the new connection replaces the session's, its
// settings and state kept), or takes a server role without a login by SET
// ROLE when the user may.
class PostgresTargetSession : public TranslatingSession {
public:
    // Sets the server's session up for the printed statements
    // (PostgresSessionSettings), checks the engine's server functions
    // (CheckPostgresFunctions) and starts the session of `user` on it.
    static std::unique_ptr<PostgresTargetSession> Start(std::unique_ptr<PostgresServerClient> client,
                                                        SessionShared shared, std::string user);

    PostgresTargetSession(std::unique_ptr<PostgresServerClient> client, SessionShared shared, std::string user,
                          std::string where);

    void BeginTransaction() override { client_->Session().BeginTransaction(); }
    void Commit() override { client_->Session().Commit(); }
    void Rollback() override { client_->Session().Rollback(); }
    std::string LastError() const override { return client_->Session().LastError(); }
    bool Lost() const override { return client_->Session().Lost(); }
    long long ServerProcess() const override { return client_->ServerProcess(); }

    SessionState& State() override { return state_; }
    void TakeRole(const std::string& role, const std::string& secret) override;
    PostgresServerClient& Server() { return *client_; }

private:
    SchemaCatalog& Catalog() override { return *catalog_; }
    bool SequenceExists(const std::string& name) override;
    std::unique_ptr<data::EngineStatement> StatementFor(std::shared_ptr<const Translation> translation,
                                                        const std::string& oracleSql) override;
    // Continues as the server's login role `role`, logged on anew to the same
    // database with `password`; the session's settings and state stay.
    void LogOnAs(const std::string& role, const std::string& password);
    // Refuses a new logon that would lose what the open transaction wrote.
    void CheckNothingWritten(const std::string& role);
    // The role's own logon on the session's server.
    std::unique_ptr<PostgresServerClient> OpenAs(const std::string& role, const std::string& password);

    std::unique_ptr<PostgresServerClient> client_;  // first in, last out
    std::unique_ptr<SchemaCatalog> catalog_;
    SessionState state_;
};

}  // namespace engine
