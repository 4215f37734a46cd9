#include "PostgresTargetSession.h"

#include "OracleError.h"
#include "PostgresCatalog.h"
#include "PostgresFunctions.h"
#include "PostgresServerLookups.h"
#include "PostgresSessionSettings.h"
#include "PostgresTargetStatement.h"
#include "TextUtil.h"

namespace engine {

std::unique_ptr<PostgresTargetSession> PostgresTargetSession::Start(std::unique_ptr<PostgresServerClient> client,
                                                                    SessionShared shared, std::string user) {
    client->Execute(PostgresSessionSettings());
    // Only criar-banco installs the functions; a logon trusts them only in the ERP owner's schema.
    CheckPostgresFunctions(client->Session(), client->Shown());
    // Translations hold for one database.
    std::string where = WhereOf(client->Session());
    return std::make_unique<PostgresTargetSession>(std::move(client), std::move(shared), std::move(user),
                                                   std::move(where));
}

PostgresTargetSession::PostgresTargetSession(std::unique_ptr<PostgresServerClient> client, SessionShared shared,
                                             std::string user, std::string where)
    : TranslatingSession(std::move(shared), Target::Postgres, std::move(where)),
      client_(std::move(client)),
      catalog_(PostgresCatalog([this]() -> data::EngineSession& { return client_->Session(); })) {
    state_.user = std::move(user);
}

bool PostgresTargetSession::SequenceExists(const std::string& name) {
    return !ServerRows(client_->Session(),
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
    // Truth values as 1 and 0, which every client reads alike.
    const auto rows = ServerRows(client_->Session(),
                                 "SELECT CASE WHEN rolcanlogin THEN 1 ELSE 0 END, "
                                 "CASE WHEN pg_catalog.pg_has_role(current_user, oid, 'MEMBER') THEN 1 ELSE 0 END "
                                 "FROM pg_catalog.pg_roles WHERE rolname = :1",
                                 {data::Value::Text(name)});
    // A login role's rights are reached no other way than by its own logon.
    if (!rows.empty() && rows[0][0].AsInteger() == 1)
        LogOnAs(name, secret);
    else if (!rows.empty() && rows[0][1].AsInteger() == 1)
        client_->Execute("SET ROLE " + data::QuoteIdentifier(name));
}

void PostgresTargetSession::LogOnAs(const std::string& role, const std::string& password) {
    const bool inTransaction = client_->InTransaction();
    if (inTransaction) CheckNothingWritten(role);
    std::unique_ptr<PostgresServerClient> fresh = OpenAs(role, password);
    fresh->Execute(PostgresSessionSettings());
    // A text naming several servers could lead elsewhere: the role must work where the session works.
    const std::string where = WhereOf(fresh->Session());
    if (where != Schema().database)
        throw data::EngineError("SET ROLE " + data::UpperAscii(role) + ": o logon do papel chegou a " + where +
                                ", não ao banco da sessão (" + Schema().database + ")");
    // Who logged on stays known to the server's routines (KORAX.PERMISSAO_EMPRESA).
    const auto user =
        ServerRows(client_->Session(),
                   "SELECT pg_catalog.upper(coalesce(NULLIF(pg_catalog.current_setting('neogrid.usuario', "
                   "true), ''), session_user::text))");
    ServerRows(fresh->Session(), "SELECT pg_catalog.set_config('neogrid.usuario', :1, false)", {user.at(0).at(0)});
    client_->TakeOver(std::move(fresh));
    if (inTransaction) client_->Session().BeginTransaction();
}

// The old connection's transaction ends with it: refused once it wrote.
void PostgresTargetSession::CheckNothingWritten(const std::string& role) {
    if (!ServerRows(client_->Session(), "SELECT 1 WHERE pg_catalog.pg_current_xact_id_if_assigned() IS NOT NULL")
             .empty())
        throw data::EngineError("SET ROLE " + data::UpperAscii(role) +
                                " depois de alterações na mesma transação: confirme-as ou desfaça-as antes "
                                "(o papel toma uma conexão nova ao servidor)");
}

std::unique_ptr<PostgresServerClient> PostgresTargetSession::OpenAs(const std::string& role,
                                                                    const std::string& password) {
    try {
        return client_->OpenAs(role, password);
    } catch (const data::EngineError& e) {
        if (e.Code() != 1017) throw;
        ThrowOracle(1979, "missing or invalid password for role '" + data::UpperAscii(role) +
                              "': o servidor recusou o logon do papel: " + e.what());
    }
}

}  // namespace engine
