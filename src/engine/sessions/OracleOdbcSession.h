#pragma once

#include <memory>

#include "Engine.h"
#include "ParameterList.h"
#include "TranslatingSession.h"

namespace engine {

// The Oracle branch of OdbcSourceEngine, for a data source whose driver
// reports Oracle: the module's statements go to Oracle as they are written
// (only their markers made the driver's), the session's set-up as Oracle's
// own statements. `odbc` is the data::OdbcSession opened; `logon` its
// parameter lines without the password. The session is an
// OracleServerSession; `odbc` of another kind is refused.
std::unique_ptr<TranslatingSession> MakeOracleSession(std::unique_ptr<data::EngineSession> odbc, SessionShared shared,
                                                      const data::ParameterList& logon);

}  // namespace engine
