// console: a host written for the module. It loads the module library as the
// ERP loads it, hands over the connection text and the company, opens the
// console and finalises the module, through the library's entry points only.
#include <dlfcn.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <optional>

#include "Arguments.h"
#include "Commands.h"
#include "DatabaseCreation.h"
#include "DisplayCheck.h"
#include "EntryPoints.h"
#include "ModuleSession.h"

namespace app {

namespace {

constexpr const char* kModuleLibrary = "libintegracao_neogrid.so";

// The module library, loaded for the life of the object.
class ModuleLibrary {
public:
    explicit ModuleLibrary(std::filesystem::path file)
        : file_(std::move(file)), handle_(dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) throw CommandError("Não foi possível carregar o módulo " + file_.string() + ": " + dlerror());
    }
    ~ModuleLibrary() { dlclose(handle_); }
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    template <typename Function>
    Function* Entry(const char* name) {
        void* symbol = dlsym(handle_, name);
        if (!symbol) throw CommandError("O módulo " + file_.string() + " não exporta " + name);
        return reinterpret_cast<Function*>(symbol);
    }

private:
    std::filesystem::path file_;
    void* handle_;
};

// The application object of a host that shows the console without waiting;
// Qt keeps references to argc and argv for the object's whole life.
int hostArgc = 1;
char hostName[] = "integracao-neogrid";
char* hostArgv[] = {hostName, nullptr};

// Qt ends the process when its platform cannot start: a refusal instead.
void RequireDisplay() {
    if (const auto problem = module::DisplayProblem())
        throw CommandError("Não há tela para o console: " + *problem + " (use xvfb-run -a)");
}

bool AnyWindowVisible() {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) return true;
    return false;
}

// `text` with every occurrence of `secret` masked.
std::string WithoutSecret(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 4))
        text.replace(at, secret.size(), "****");
    return text;
}

}  // namespace

int ConsoleCommand(const std::vector<std::string>& arguments, std::ostream& /*out*/, std::ostream& /*err*/) {
    std::vector<std::string> args = arguments;
    const auto config = TakeOption(args, "--config");
    const auto company = TakeOption(args, "--empresa");
    const bool modal = !TakeFlag(args, "--nao-modal");
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe um arquivo de banco (BANCO)");
    const data::DatabaseText database = DatabaseArgument(args[0]);
    const int empresa = company ? NonNegativeInteger(*company, "--empresa") : 0;

    const session::Settings settings = PrepareHostConnection(database, config);
    // On a server the module chooses the password from its settings (only for
    // the server they were made for); a database file needs it from the host.
    const std::string password = database.IsPostgresServer() ? std::string()
                                                             : settings.Require(session::Settings::kSecretsSection,
                                                                                session::Settings::kDefaultPassword);
    const std::string secret =
        settings.Find(session::Settings::kSecretsSection, session::Settings::kDefaultPassword).value_or("");

    ModuleLibrary library(ProgramFolder() / kModuleLibrary);
    auto* DBSyncXE = library.Entry<decltype(::DBSyncXE)>("DBSyncXE");
    auto* SetEmpresa = library.Entry<decltype(::SetEmpresa)>("SetEmpresa");
    auto* Ex_F_IntegracaoNeoGridUnilever =
        library.Entry<decltype(::Ex_F_IntegracaoNeoGridUnilever)>("Ex_F_IntegracaoNeoGridUnilever");
    auto* LibExit = library.Entry<decltype(::LibExit)>("LibExit");
    auto* UltimoErro = library.Entry<decltype(::UltimoErro)>("UltimoErro");

    // Not modal, the console lives on the host's event loop: the host's own.
    // Modal, the module makes the application object it needs.
    std::unique_ptr<QApplication> application;
    if (!modal) {
        RequireDisplay();
        application = std::make_unique<QApplication>(hostArgc, hostArgv);
    }

    // A refused call: its text, then the module finalised all the same.
    const auto refused = [&](const std::string& call) {
        const std::string reason = WithoutSecret(UltimoErro(), secret);
        LibExit();
        return CommandError("O módulo recusou " + call + ": " + reason);
    };
    const std::string text = "SERVER NAME=" + database.Text() + "\r\nUSER NAME=" + erp::kAdminUser +
                             "\r\nPASSWORD=" + password + "\r\nDEFAULT COMPANY=" + std::to_string(empresa) + "\r\n";
    if (DBSyncXE(0, 0, text.c_str()) != 0) throw refused("a conexão ao banco " + database.Shown() + " (DBSyncXE)");
    if (company && SetEmpresa(empresa) != 0) throw refused("a empresa " + std::to_string(empresa) + " (SetEmpresa)");
    if (Ex_F_IntegracaoNeoGridUnilever(0, modal) != 0) throw refused("a abertura do console");
    // Until the user closes the console (the last window).
    if (application && AnyWindowVisible()) application->exec();
    if (LibExit() != 0) throw CommandError("O módulo não pôde ser finalizado (LibExit): " + std::string(UltimoErro()));
    return 0;
}

}  // namespace app
