/*
 * Turns an open ODBC session, held by its base type, into the Oracle session that owns it.
 */
#include "OracleOdbcSession.h"

#include "DataError.h"
#include "OracleServerSession.h"

namespace engine {

std::unique_ptr<TranslatingSession> MakeOracleSession(std::unique_ptr<data::EngineSession> odbc, SessionShared shared,
                                                      const data::ParameterList& logon) {
    auto* source = dynamic_cast<data::OdbcSession*>(odbc.get());
    if (!source) throw data::EngineError("A sessão do Oracle precisa de uma sessão ODBC");
    // Released only after the cast has succeeded: on the refusal above, `odbc` still owns the
    // session.
    std::unique_ptr<data::OdbcSession> owned(static_cast<data::OdbcSession*>(odbc.release()));
    return std::make_unique<OracleServerSession>(std::move(owned), std::move(shared), logon.Value("Database"));
}

}  // namespace engine
