#pragma once

#include <memory>
#include <vector>

#include "OdbcSession.h"
#include "ParameterList.h"
#include "PostgresServerClient.h"

namespace engine {

// The PostgreSQL target's server through an ODBC data source whose driver
// reports PostgreSQL (psqlodbc). The printer's "$n" markers become the "?"
// that ODBC binds, typed as libpq types them (PostgresOdbcStatement). A logon anew reopens the data source
// with the same connection text as the role; its session takes the place of
// the first, which is kept, its transaction undone, until the client goes:
// statements prepared on it still refer to it.
class PostgresOdbcClient : public PostgresServerClient {
public:
    // `session`: a data::OdbcSession; `logon`: its parameter lines (the data
    // source's connection text as "Database"), without the password.
    PostgresOdbcClient(std::unique_ptr<data::EngineSession> session, data::ParameterList logon);
    ~PostgresOdbcClient() override;

    data::EngineSession& Session() override { return *current_; }
    void Execute(const std::string& sql) override { current_->Execute(sql); }
    std::unique_ptr<data::EngineStatement> PrepareServerText(data::PgStatementText text) override;
    bool InTransaction() const override;
    long long ServerProcess() const override { return process_; }
    std::string Shown() const override { return "odbc:" + current_->ShownSource(); }
    std::unique_ptr<PostgresServerClient> OpenAs(const std::string& role, const std::string& password) override;
    void TakeOver(std::unique_ptr<PostgresServerClient> fresh) override;

private:
    std::vector<std::unique_ptr<data::OdbcSession>> retired_;  // before current_: it goes last
    std::unique_ptr<data::OdbcSession> current_;
    data::ParameterList logon_;
    long long process_ = 0;
};

}  // namespace engine
