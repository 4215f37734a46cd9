#include "PostgresTargetSession.h"

#include <libpq-fe.h>

#include "OracleError.h"
#include "PgEngine.h"
#include "PgError.h"
#include "PostgresCatalog.h"
#include "PostgresServerLookups.h"
#include "PostgresSessionSettings.h"
#include "PostgresTargetStatement.h"
#include "TextUtil.h"

namespace engine {

PostgresTargetSession::PostgresTargetSession(std::unique_ptr<data::EngineSession> pg, SessionShared shared,
                                             std::string user, std::string where, data::ParameterList logon)
    : TranslatingSession(std::move(shared), Target::Postgres, std::move(where)),
      owned_(std::move(pg)),
      logon_(std::move(logon)),
      pg_(dynamic_cast<data::PgSession&>(*owned_)),
      catalog_(PostgresCatalog(pg_)) {
    state_.user = std::move(user);
}

bool PostgresTargetSession::SequenceExists(const std::string& name) {
    return !ServerRows(pg_,
                       "SELECT 1 FROM pg_catalog.pg_class WHERE oid = pg_catalog.to_regclass(:1) AND relkind = 'S'",
                       {data::Value::Text(ServerObjectOf(name))})
                .empty();
}

std::unique_ptr<data::EngineStatement> PostgresTargetSession::StatementFor(
    std::shared_ptr<const Translation> translation, const std::string& oracleSql) {
    return std::make_unique<PostgresTargetStatement>(*this, std::move(translation), oracleSql);
}

void PostgresTargetSession::TakeRole(const std::string& role, const std::string& secret) {
    TranslatingSession::TakeRole(role, secret);
    const std::string name = data::LowerAscii(role);
    const auto rows = ServerRows(pg_,
                                 "SELECT rolcanlogin, pg_catalog.pg_has_role(current_user, oid, 'MEMBER') "
                                 "FROM pg_catalog.pg_roles WHERE rolname = :1",
                                 {data::Value::Text(name)});
    // A login role's rights are reached no other way than by its own logon.
    if (!rows.empty() && rows[0][0].AsInteger() == 1)
        LogOnAs(name, secret);
    else if (!rows.empty() && rows[0][1].AsInteger() == 1)
        pg_.Execute("SET ROLE " + data::QuoteIdentifier(name));
}

void PostgresTargetSession::LogOnAs(const std::string& role, const std::string& password) {
    const bool inTransaction = pg_.InTransaction();
    if (inTransaction) CheckNothingWritten(role);
    std::unique_ptr<data::EngineSession> opened = OpenAs(role, password);
    auto& fresh = dynamic_cast<data::PgSession&>(*opened);
    fresh.Execute(PostgresSessionSettings());
    // A text naming several servers could lead elsewhere: the role must work where the session works.
    const std::string where = WhereOf(fresh);
    if (where != Schema().database)
        throw data::EngineError("SET ROLE " + data::UpperAscii(role) + ": o logon do papel chegou a " + where +
                                ", não ao banco da sessão (" + Schema().database + ")");
    // Who logged on stays known to the server's routines (KORAX.PERMISSAO_EMPRESA).
    const auto user =
        ServerRows(pg_,
                   "SELECT pg_catalog.upper(coalesce(NULLIF(pg_catalog.current_setting('neogrid.usuario', "
                   "true), ''), session_user::text))");
    ServerRows(fresh, "SELECT pg_catalog.set_config('neogrid.usuario', :1, false)", {user.at(0).at(0)});
    pg_.TakeOver(fresh);
    if (inTransaction) pg_.BeginTransaction();
}

// The old connection's transaction ends with it: refused once it wrote.
void PostgresTargetSession::CheckNothingWritten(const std::string& role) {
    if (!ServerRows(pg_, "SELECT 1 WHERE pg_catalog.pg_current_xact_id_if_assigned() IS NOT NULL").empty())
        throw data::EngineError("SET ROLE " + data::UpperAscii(role) +
                                " depois de alterações na mesma transação: confirme-as ou desfaça-as antes "
                                "(o papel toma uma conexão nova ao servidor)");
}

std::unique_ptr<data::EngineSession> PostgresTargetSession::OpenAs(const std::string& role,
                                                                   const std::string& password) {
    // The role's own password, for the role's own logon on the session's server:
    // not the administrator's password bound to its target (Password_For).
    data::ParameterList parameters = logon_;
    parameters.Set("User_Name", role);
    parameters.Set("Password", password);
    parameters.Remove("Password_For");
    parameters.Remove("Password_Hint");
    try {
        return data::PgEngine().Open(parameters);
    } catch (const data::PgError& e) {
        if (e.Code() != 1017) throw;
        ThrowOracle(1979, "missing or invalid password for role '" + data::UpperAscii(role) +
                              "': o servidor recusou o logon do papel: " + e.what());
    }
}

}  // namespace engine
