#include "PostgresLibpqClient.h"

#include "PgEngine.h"
#include "PgStatement.h"

namespace engine {

PostgresLibpqClient::PostgresLibpqClient(std::unique_ptr<data::EngineSession> session, data::ParameterList logon)
    : owned_(std::move(session)), pg_(dynamic_cast<data::PgSession&>(*owned_)), logon_(std::move(logon)) {}

std::unique_ptr<data::EngineStatement> PostgresLibpqClient::PrepareServerText(data::PgStatementText text) {
    return std::make_unique<data::PgStatement>(pg_, std::move(text));
}

// The caller's transaction: a forward read's own one does not count.
bool PostgresLibpqClient::InTransaction() const { return pg_.InTransaction(); }

std::string PostgresLibpqClient::Shown() const { return data::ServerTarget(pg_.Handle()); }

std::unique_ptr<PostgresServerClient> PostgresLibpqClient::OpenAs(const std::string& role,
                                                                  const std::string& password) {
    // The role's own password, for the role's own logon on the session's server:
    // not the administrator's password bound to its target (Password_For).
    data::ParameterList parameters = logon_;
    parameters.Set("User_Name", role);
    parameters.Remove("Password_For");
    parameters.Remove("Password_Hint");
    data::ParameterList withPassword = parameters;
    withPassword.Set("Password", password);
    auto opened = data::PgEngine().Open(withPassword);
    return std::make_unique<PostgresLibpqClient>(std::move(opened), std::move(parameters));
}

void PostgresLibpqClient::TakeOver(std::unique_ptr<PostgresServerClient> fresh) {
    pg_.TakeOver(dynamic_cast<PostgresLibpqClient&>(*fresh).pg_);
}

}  // namespace engine
