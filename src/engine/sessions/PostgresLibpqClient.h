#pragma once

#include <memory>

#include "ParameterList.h"
#include "PgSession.h"
#include "PostgresServerClient.h"

namespace engine {

// The PostgreSQL target's server through libpq. A logon anew reopens with
// the first logon's parameter lines (user and password replaced); its
// connection then takes the place of the first in the same data::PgSession,
// so statements prepared before go on over it.
class PostgresLibpqClient : public PostgresServerClient {
public:
    // `session`: a data::PgSession; `logon`: its parameter lines, without the password.
    PostgresLibpqClient(std::unique_ptr<data::EngineSession> session, data::ParameterList logon);

    data::EngineSession& Session() override { return pg_; }
    void Execute(const std::string& sql) override { pg_.Execute(sql); }
    std::unique_ptr<data::EngineStatement> PrepareServerText(data::PgStatementText text) override;
    bool InTransaction() const override;
    long long ServerProcess() const override { return pg_.ServerProcess(); }
    std::string Shown() const override;
    std::unique_ptr<PostgresServerClient> OpenAs(const std::string& role, const std::string& password) override;
    void TakeOver(std::unique_ptr<PostgresServerClient> fresh) override;

private:
    std::unique_ptr<data::EngineSession> owned_;  // first in, last out
    data::PgSession& pg_;
    data::ParameterList logon_;
};

}  // namespace engine
