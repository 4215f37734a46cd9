#include "PostgresEngine.h"

#include "ParameterList.h"
#include "PgEngine.h"
#include "PostgresLibpqClient.h"
#include "PostgresServerLookups.h"
#include "PostgresTargetSession.h"

namespace engine {

PostgresEngine::PostgresEngine(std::shared_ptr<const RoutineRegistry> registry)
    : TranslatingEngine(std::move(registry)) {}

std::unique_ptr<TranslatingSession> PostgresEngine::Connect(const data::ParameterList& given) {
    data::ParameterList parameters = given;
    if (!given.Value("User_Name").empty()) parameters.Set("User_Name", ServerRoleName(given.Value("User_Name")));
    auto opened = data::PgEngine().Open(parameters);
    parameters.Set("Password", "");
    return PostgresTargetSession::Start(std::make_unique<PostgresLibpqClient>(std::move(opened), std::move(parameters)),
                                        Shared(), given.Value("User_Name"));
}

}  // namespace engine
