/*
 * Opens an SQLite connection from the parameter lines and wraps it in a session that gets the
 * engine's shared state and the user name as given.
 */
#include "OracleEngine.h"

#include "ParameterList.h"
#include "SqliteTargetSession.h"
#include "Value.h"

namespace engine {

double LocalClock() { return data::LocalNow(); }

OracleEngine::OracleEngine(std::shared_ptr<const RoutineRegistry> registry) : TranslatingEngine(std::move(registry)) {}

std::unique_ptr<TranslatingSession> OracleEngine::Connect(const data::ParameterList& parameters) {
    return std::make_unique<SqliteTargetSession>(OpenSqliteConnection(parameters), Shared(),
                                                 parameters.Value("User_Name"));
}

}  // namespace engine
