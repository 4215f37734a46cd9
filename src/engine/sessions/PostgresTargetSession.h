#pragma once

#include <memory>
#include <string>

#include "ParameterList.h"
#include "PgSession.h"
#include "TranslatingSession.h"

namespace engine {

// A session on a PostgreSQL database through data::PgSession, with the
// engine's server functions (PostgresFunctions.sql). Sequences are the
// server's own; translations hold for the database (WhereOf). SET ROLE runs
// the registry's role check, then for a server login role of that name logs
// on anew as it with the password (the server checks it; the new
// connection replaces the session's, its settings and state kept), or takes
// a server role without a login by SET ROLE when the user may.
class PostgresTargetSession : public TranslatingSession {
public:
    // `pg`: a data::PgSession with PostgresSessionSettings run on it;
    // `logon`: its parameter lines, without the password.
    PostgresTargetSession(std::unique_ptr<data::EngineSession> pg, SessionShared shared, std::string user,
                          std::string where, data::ParameterList logon);

    void BeginTransaction() override { pg_.BeginTransaction(); }
    void Commit() override { pg_.Commit(); }
    void Rollback() override { pg_.Rollback(); }
    std::string LastError() const override { return pg_.LastError(); }
    bool Lost() const override { return pg_.Lost(); }
    long long ServerProcess() const override { return pg_.ServerProcess(); }

    SessionState& State() override { return state_; }
    void TakeRole(const std::string& role, const std::string& secret) override;
    data::PgSession& Server() { return pg_; }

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
    std::unique_ptr<data::EngineSession> OpenAs(const std::string& role, const std::string& password);

    std::unique_ptr<data::EngineSession> owned_;  // first in, last out
    data::ParameterList logon_;
    data::PgSession& pg_;
    std::unique_ptr<SchemaCatalog> catalog_;
    SessionState state_;
};

}  // namespace engine
