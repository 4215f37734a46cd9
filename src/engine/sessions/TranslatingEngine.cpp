#include "TranslatingEngine.h"

#include "ParameterList.h"
#include "Value.h"

namespace engine {

TranslatingEngine::TranslatingEngine(std::shared_ptr<const RoutineRegistry> registry)
    : shared_{registry ? std::move(registry) : std::make_shared<const RoutineRegistry>(),
              std::make_shared<TranslationCache>(), data::LocalNow} {}

std::unique_ptr<data::EngineSession> TranslatingEngine::Open(const data::ParameterList& parameters) {
    auto session = Connect(parameters);
    if (const LogonChecker& logon = shared_.registry->Logon())
        logon(session->State(), *session, parameters.Value("User_Name"), parameters.Value("Password"));
    return session;
}

}  // namespace engine
