#include "ErpEngine.h"

#include "DatabaseText.h"
#include "ErpRoutines.h"
#include "OdbcSourceEngine.h"
#include "OracleEngine.h"
#include "ParameterList.h"
#include "PostgresEngine.h"
#include "TextUtil.h"

namespace erp {

namespace {

// On a server the server has checked the password: the routines only learn
// who works (KORAX.PERMISSAO_EMPRESA, the user's flags), as Oracle names it.
void NoteServerUser(engine::SessionState& state, data::EngineSession&, const std::string& user, const std::string&) {
    state.user = data::UpperAscii(data::Trim(user));
}

}  // namespace

ErpEngine::ErpEngine() {
    auto embeddedRoutines = std::make_shared<engine::RoutineRegistry>();
    RegisterErpRoutines(*embeddedRoutines);
    embedded_ = std::make_shared<engine::OracleEngine>(embeddedRoutines);

    auto serverRoutines = std::make_shared<engine::RoutineRegistry>();
    RegisterErpRoutines(*serverRoutines);
    serverRoutines->SetLogonChecker(NoteServerUser);
    server_ = std::make_shared<engine::PostgresEngine>(serverRoutines);
    odbc_ = std::make_shared<engine::OdbcSourceEngine>(serverRoutines);
}

ErpEngine::~ErpEngine() = default;

std::unique_ptr<data::EngineSession> ErpEngine::Open(const data::ParameterList& parameters) {
    // The connection's database line, of the kind every database text is (the
    // server's engine refuses a text it cannot take, as DatabaseText::Read does).
    const std::string database = parameters.Value("Database");
    switch (data::DatabaseText::KindOf(database)) {
        case data::DatabaseText::Kind::PostgresServer: return server_->Open(parameters);
        case data::DatabaseText::Kind::OdbcSource: {
            data::ParameterList source = parameters;
            source.Set("Database", std::string(data::DatabaseText::OdbcSourceOf(database)));
            return odbc_->Open(source);
        }
        case data::DatabaseText::Kind::File: break;
    }
    return embedded_->Open(parameters);
}

void ErpEngine::SetClock(std::function<double()> clock) {
    embedded_->SetClock(clock);
    server_->SetClock(clock);
    odbc_->SetClock(std::move(clock));
}

std::shared_ptr<data::Engine> CreateErpEngine() { return std::make_shared<ErpEngine>(); }

}  // namespace erp
