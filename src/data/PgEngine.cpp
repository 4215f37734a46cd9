#include "PgEngine.h"

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "DatabaseText.h"
#include "LockWait.h"
#include "ParameterList.h"
#include "PgError.h"
#include "PgLogon.h"
#include "PgSession.h"
#include "TextUtil.h"

namespace data {

namespace {

// The server's notices (a WARNING of BEGIN, say) are no failure; libpq would
// print them on standard error.
void IgnoreNotice(void*, const char*) {}

// A connection option as libpq took it ("" when unset).
std::string ConnectionOption(pg_conn* connection, const char* keyword) {
    std::string value;
    if (PQconninfoOption* options = PQconninfo(connection)) {
        for (const PQconninfoOption* option = options; option->keyword; ++option)
            if (std::string(option->keyword) == keyword && option->val) value = option->val;
        PQconninfoFree(options);
    }
    return value;
}

// The session's settings that the value conversions rely on; a lock that
// another session holds is waited for as long as the module waits for any
// (then ORA-00054), never without limit.
const std::string kSessionSettings =
    "SET datestyle TO ISO, YMD; SET intervalstyle TO postgres; SET bytea_output TO hex;"
    " SET standard_conforming_strings TO on; SET lock_timeout TO " +
    std::to_string(kLockWaitMilliseconds);

// The server's statement timeout in milliseconds, as the connection text
// (options=-c statement_timeout=...), the role or the database set it;
// the module's default where none did.
int SetStatementTimeout(PgSession& session) {
    const PgResult result =
        session.Execute("SELECT setting FROM pg_catalog.pg_settings WHERE name = 'statement_timeout'");
    int timeout = PQntuples(result.get()) == 1 ? std::atoi(PQgetvalue(result.get(), 0, 0)) : 0;
    if (timeout <= 0) {
        timeout = PgEngine::kDefaultStatementTimeoutSeconds * 1000;
        session.Execute("SET statement_timeout TO " + std::to_string(timeout));
    }
    session.SetStatementTimeout(timeout);
    return timeout;
}

}  // namespace

std::unique_ptr<EngineSession> PgEngine::Open(const ParameterList& parameters) {
    const std::string database = parameters.Value("Database");
    if (Trim(database).empty()) throw EngineError("Banco de dados PostgreSQL não informado (parâmetro Database)");
    DatabaseText::Read(database);  // a text holding a password, or one libpq cannot read, goes no further
    const std::string user = parameters.Value("User_Name");
    const std::string password = parameters.Value("Password");
    const std::string passwordFor = parameters.Value("Password_For");
    // libpq reads the keywords in order, a later one over an earlier: the
    // module's time limits first (the database text may set its own), the
    // database text, then what the parameter lines fix. An empty value is
    // skipped, so an absent user or password leaves libpq's.
    const std::string connectTimeout = std::to_string(PgEngine::kConnectTimeoutSeconds);
    const auto connect = [&](const std::string& withPassword) {
        const std::vector<const char*> keywords = {
            "connect_timeout",  "keepalives",       "keepalives_idle",  "keepalives_interval",
            "keepalives_count", "tcp_user_timeout", "dbname",           "user",
            "password",         "client_encoding",  "application_name", nullptr};
        const std::vector<const char*> values = {connectTimeout.c_str(),
                                                 "1",
                                                 "30",
                                                 "10",
                                                 "3",
                                                 "60000",
                                                 database.c_str(),
                                                 user.c_str(),
                                                 withPassword.c_str(),
                                                 "UTF8",
                                                 "integracao-neogrid",
                                                 nullptr};
        return ConnectWithoutClearTextPassword(keywords, values);
    };
    // A password made for one target goes there only: libpq's own sources
    // (password file, service file) answer first, and it follows only when
    // the server asked that very target for a password.
    PgConnection connection = connect(passwordFor.empty() ? password : std::string());
    std::string onlyFor;
    if (!passwordFor.empty() && PQstatus(connection.get()) != CONNECTION_OK &&
        PQconnectionNeedsPassword(connection.get())) {
        const PgLogonTarget target = PgLogonTarget::FromKeywordText(passwordFor);
        if (LogonTargetOf(connection.get()) == target)
            connection = connect(password);
        else
            onlyFor = target.Shown();
    }
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        const std::string reason = OneLine(Trim(PQerrorMessage(connection.get())));
        const bool refusedLogon =
            PQconnectionNeedsPassword(connection.get()) || reason.find("authentication failed") != std::string::npos;
        std::string message =
            "Não foi possível conectar ao PostgreSQL " + ServerTarget(connection.get()) + ": " + reason;
        if (reason.find("timeout expired") != std::string::npos)
            message += " (o servidor não respondeu dentro do tempo limite de conexão, connect_timeout=" +
                       std::string(ConnectionOption(connection.get(), "connect_timeout")) + " s)";
        const std::string hint = parameters.Value("Password_Hint");
        if (!hint.empty() && PQconnectionNeedsPassword(connection.get())) message += "; " + hint;
        if (!onlyFor.empty())
            message += "; a senha do arquivo de configuração vale só para " + onlyFor +
                       " (servidor, porta, banco e usuário para os quais criar-banco a gravou); a de outro usuário, "
                       "servidor ou banco vem do arquivo de senhas do libpq (~/.pgpass ou PGPASSFILE)";
        if (refusedLogon)
            throw PgError("ORA-01017: invalid username/password; logon denied: " + message, 1017, "28P01");
        throw PgError(message, 0, "08001");
    }
    PQsetNoticeProcessor(connection.get(), IgnoreNotice, nullptr);
    auto session = std::make_unique<PgSession>(std::move(connection));
    session->Execute(kSessionSettings);
    SetStatementTimeout(*session);
    return session;
}

}  // namespace data
