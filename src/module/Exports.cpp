// The library's entry points, as plain C symbols. No exception crosses this
// boundary: each entry point returns 0 on success and non-zero on failure,
// keeping the failure's text for UltimoErro().
#include "EntryPoints.h"

#include <mutex>
#include <string>
#include <utility>

#include "ConnectionText.h"
#include "ConsoleOpening.h"
#include "ModuleState.h"
#include "U_Global_Library.h"
#include "U_IntegracaoNeoGridUnilever.h"
#include "UserInterface.h"

namespace {

// The host may call from several threads; the module's state (one
// connection, its data sets, SQLite's handle) is used by one at a time.
std::mutex entryPointLock;
std::string lastError;

template <typename Body>
int Guarded(Body body) {
    const std::lock_guard<std::mutex> lock(entryPointLock);
    try {
        body();
        lastError.clear();
        return 0;
    } catch (const std::exception& error) {
        lastError = error.what();
    } catch (...) {
        lastError = "Falha desconhecida no módulo";
    }
    return 1;
}

session::TGlobal_Library& Library() {
    if (!session::Global_Library) throw std::runtime_error(module::StartUpFailure());
    return *session::Global_Library;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int DBSyncXE(std::int32_t, std::int32_t, const char* parameters) {
    return Guarded([&] {
        if (!parameters) throw std::runtime_error("DBSyncXE: texto de parâmetros de conexão nulo");
        data::Connection& connection = Library().DBXConnection();
        const data::ParameterList text = module::ParseConnectionText(parameters);
        // A second call is a new connection: nothing of the old session may
        // stand in for a check of the new parameters.
        connection.Close();
        connection.SetDatabase(text.Value("SERVER NAME"));
        connection.SetUserName(text.Value("USER NAME"));
        connection.SetPassword(text.Value("PASSWORD"));
        const std::string company = text.Value("DEFAULT COMPANY");
        if (company.empty())
            connection.Params().Remove("DEFAULT COMPANY");
        else
            connection.Params().Set("DEFAULT COMPANY", company);
        connection.Open();
    });
}

__attribute__((visibility("default"))) int SetEmpresa(double codigo_empresa) {
    return Guarded([&] { Library().SetEmpresa(codigo_empresa); });
}

__attribute__((visibility("default"))) int Ex_F_IntegracaoNeoGridUnilever(std::int32_t, bool modal) {
    return Guarded([&] {
        Library();  // the screens' data sets need the session holder
        module::StartUserInterface();
        auto console = framework::CreateForm<console::TF_IntegracaoNeoGridUnilever>();
        console::F_IntegracaoNeoGridUnilever = console.get();  // the newest console; it clears it when it goes
        module::ExibeConsole(std::move(console), modal);
    });
}

__attribute__((visibility("default"))) int LibExit() {
    return Guarded([] { module::TearDown(); });
}

__attribute__((visibility("default"))) const char* UltimoErro() {
    const std::lock_guard<std::mutex> lock(entryPointLock);
    return lastError.c_str();
}

}  // extern "C"
