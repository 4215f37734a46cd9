// The library's entry points, as plain C symbols. No exception crosses this
// boundary: each entry point returns 0 on success and non-zero on failure,
// keeping the failure's text for UltimoErro().
#include "EntryPoints.h"

#include <optional>
#include <string>
#include <utility>

#include "ConnectionText.h"
#include "ConsoleOpening.h"
#include "DatabaseText.h"
#include "ModuleState.h"
#include "ServerSchema.h"
#include "U_Global_Library.h"
#include "U_IntegracaoNeoGridUnilever.h"

namespace {

// What UltimoErro tells a thread refused for not being the user interface's:
// the last failure's text belongs to that thread.
const char* const kOtherThread =
    "Chamada ao módulo recusada: a interface do módulo foi aberta em outra linha de execução (thread) e as "
    "janelas dele vivem só nela; chame o módulo da linha de execução que abriu o console";

// Runs `body` on the module's state as entry point `entryPoint`, admitted by
// the module's gate (see EntryGate).
template <typename Body>
int Guarded(const char* entryPoint, Body body) {
    module::ModuleState& state = module::State();
    const module::EntryGate::Admission admission = state.Gate().Enter(entryPoint);
    switch (admission.refusal()) {
        case module::EntryGate::Refusal::OtherThread: return 1;
        case module::EntryGate::Refusal::Nested:
            state.LastError() = std::string(entryPoint) + " recusada: chamada durante " + admission.running() +
                                ", que ainda não retornou nesta linha de execução (uma janela modal do módulo está "
                                "aberta); chame depois que ela fechar";
            return 1;
        case module::EntryGate::Refusal::None: break;
    }
    try {
        body(state);
        state.LastError().clear();
        return 0;
    } catch (const std::exception& error) {
        state.LastError() = error.what();
    } catch (...) {
        state.LastError() = std::string("Falha desconhecida no módulo em ") + entryPoint;
    }
    return 1;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int DBSyncXE(std::int32_t, std::int32_t, const char* parameters) {
    return Guarded("DBSyncXE", [&](module::ModuleState& state) {
        if (!parameters) throw std::runtime_error("DBSyncXE: texto de parâmetros de conexão nulo");
        data::Connection& connection = state.Library().DBXConnection();
        const data::ParameterList text = module::ParseConnectionText(parameters);
        // A second call is a new connection: nothing of the old session may
        // stand in for a check of the new parameters.
        connection.Close();
        // Where the ERP is on Oracle, the host's server name is Oracle's, never a file.
        const std::optional<std::string> oracleDriver = state.Library().OracleOdbcDriver();
        const data::DatabaseText database = data::DatabaseText::Read(
            oracleDriver ? std::string(data::DatabaseText::kOdbcPrefix) +
                               module::OracleServerSource(*oracleDriver, text.Value("SERVER NAME"))
                         : text.Value("SERVER NAME"));
        connection.SetDatabase(database);
        connection.SetUserName(text.Value("USER NAME"));
        connection.SetPassword(text.Value("PASSWORD"));
        // No password from the host: on a server the module's settings decide;
        // an ODBC data source answers from its own (odbc.ini, the driver's).
        if (text.Value("PASSWORD").empty() && database.IsPostgresServer())
            state.Library().ChooseServerPassword(connection, erp::kServerAdminRole);
        const std::string company = text.Value("DEFAULT COMPANY");
        if (company.empty())
            connection.Params().Remove("DEFAULT COMPANY");
        else
            connection.Params().Set("DEFAULT COMPANY", company);
        connection.Open();
    });
}

__attribute__((visibility("default"))) int SetEmpresa(double codigo_empresa) {
    return Guarded("SetEmpresa", [&](module::ModuleState& state) { state.Library().SetEmpresa(codigo_empresa); });
}

__attribute__((visibility("default"))) int Ex_F_IntegracaoNeoGridUnilever(std::int32_t, bool modal) {
    return Guarded("Ex_F_IntegracaoNeoGridUnilever", [&](module::ModuleState& state) {
        state.Library();  // the screens' data sets need the session holder
        module::UserInterface& screens = state.StartScreens();
        auto console = framework::CreateForm<console::TF_IntegracaoNeoGridUnilever>();
        console::F_IntegracaoNeoGridUnilever = console.get();  // the newest console; it clears it when it goes
        module::ExibeConsole(std::move(console), modal, screens.Consoles());
    });
}

__attribute__((visibility("default"))) int LibExit() {
    return Guarded("LibExit", [](module::ModuleState& state) { state.Release(); });
}

__attribute__((visibility("default"))) const char* UltimoErro() {
    module::ModuleState& state = module::State();
    const module::EntryGate::Admission admission = state.Gate().Enter("UltimoErro");
    if (admission.refusal() == module::EntryGate::Refusal::OtherThread) return kOtherThread;
    // Nested: the call still running on this thread is not writing it now.
    return state.LastError().c_str();
}

}  // extern "C"
