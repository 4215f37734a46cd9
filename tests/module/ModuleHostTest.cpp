// The module library in real host processes (module_host), loaded with
// dlopen: how the host ends (its exit status, its signal), what each entry
// point answers, on Qt's offscreen platform and on displays that do not
// answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "ErpTestDatabase.h"
#include "TempDir.h"

namespace {

struct HostRun {
    bool hung = false;    // killed after the watchdog's wait
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    std::string out, err;

    std::string Describe() const {
        std::ostringstream text;
        if (hung)
            text << "o hospedeiro travou (morto pelo vigia)";
        else if (signal)
            text << "o hospedeiro terminou pelo sinal " << signal << " (" << strsignal(signal) << ")";
        else
            text << "o hospedeiro saiu com " << exitStatus;
        text << "\n--- saída ---\n" << out << "--- erros ---\n" << err;
        return text.str();
    }
    bool EndedNormally() const { return !hung && signal == 0 && exitStatus == 0; }
};

// What the display variables of a run hold; unset when absent.
using Environment = std::map<std::string, std::string>;

// Every variable that chooses Qt's platform or a display; a run sets only
// those of its case.
const char* const kDisplayVariables[] = {
    "DISPLAY",          "WAYLAND_DISPLAY",     "WAYLAND_SOCKET",      "QT_QPA_PLATFORM",
    "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORM_PLUGIN_PATH"};

class ModuleHostTest : public ::testing::Test {
protected:
    void SetUp() override { database = sessiontest::CreateTestDatabase(dir.Path()); }

    std::string Connection() const {
        return "SERVER NAME=" + database.string() +
               "\r\nUSER NAME=KORAX$ADMIN\r\nPASSWORD=" + sessiontest::kAdminPassword + "\r\nDEFAULT COMPANY=1\r\n";
    }

    // Runs module_host with `steps` under `environment`, its own runtime
    // folder, and this process's other variables.
    HostRun Run(const std::vector<std::string>& steps, Environment environment) {
        environment.emplace("XDG_RUNTIME_DIR", runtime.Path().string());
        testsupport::ChildSetup setup{.environment = environment, .errors = dir.File("host.err")};
        setup.unset.assign(std::begin(kDisplayVariables), std::end(kDisplayVariables));
        std::vector<std::string> arguments = {MODULE_LIBRARY, Connection(), database.string()};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        testsupport::ChildProcess host(MODULE_HOST, arguments, dir.File("host.out"), setup);
        HostRun run;
        // A watchdog, not a measure of speed: a host that deadlocks must end
        // the test with a failure instead of holding it forever.
        if (!host.WaitAtMost(std::chrono::minutes(3))) {
            host.Signal(SIGKILL);
            host.Wait();
            run.hung = true;
        } else if (host.EndingSignal() != 0) {
            run.signal = host.EndingSignal();
        } else {
            run.exitStatus = host.Wait();
        }
        run.out = host.Log();
        run.err = host.Errors();
        return run;
    }

    testsupport::TempDir dir;
    testsupport::TempDir runtime;  // the hosts' XDG_RUNTIME_DIR, with no compositor in it
    std::filesystem::path database;
};

const Environment kOffscreen = {{"QT_QPA_PLATFORM", "offscreen"}};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ModuleHostTest, UnloadingAfterTheScreensStartedNeverCrashes) {
    // Each host ends without LibExit; "dlclose" also checks in the host that
    // nothing of the module is left once the library is unloaded: no window,
    // no application object of the module's, no open database.
    struct Case {
        const char* why;
        std::vector<std::string> steps;
        const char* opened;  // the opening's line
    };
    const Case cases[] = {
        {"no host application, console open, main returns", {"connect", "nonmodal"}, "nonmodal=0"},
        {"host application, console open, main returns", {"app", "connect", "nonmodal"}, "nonmodal=0"},
        {"host application, modal console closed, main returns", {"app", "connect", "modal"}, "modal=0"},
        {"no host application, console open, dlclose", {"connect", "nonmodal", "dlclose"}, "nonmodal=0"},
        {"host application, console open, dlclose", {"app", "connect", "nonmodal", "dlclose"}, "nonmodal=0"},
        {"host application, modal console closed, dlclose", {"app", "connect", "modal", "dlclose"}, "modal=0"},
        {"LibExit before dlclose", {"app", "connect", "nonmodal", "libexit", "dlclose"}, "nonmodal=0"},
    };
    for (const auto& c : cases) {
        const HostRun run = Run(c.steps, kOffscreen);
        EXPECT_TRUE(run.EndedNormally()) << c.why << ": " << run.Describe();
        EXPECT_TRUE(Has(run.out, c.opened)) << c.why << ": " << run.Describe();
        EXPECT_TRUE(Has(run.out, "fim")) << c.why << ": " << run.Describe();
    }
}

TEST_F(ModuleHostTest, CallsOnTheConsolesThreadWhileItIsModalAreAnswered) {
    // From the console's own event loop (a host's timer): UltimoErro answers,
    // the others are refused saying why; the console then returns as usual
    // and the module works on.
    const HostRun run = Run({"app", "connect", "empresa", "modal", "nested", "empresa", "libexit"}, kOffscreen);
    ASSERT_TRUE(run.EndedNormally()) << run.Describe();
    // the last call, before the console, succeeded
    EXPECT_TRUE(Has(run.out, "SetEmpresa=0 \nnested.UltimoErro=\n")) << run.Describe();
    for (const char* call : {"SetEmpresa", "LibExit", "Ex_F_IntegracaoNeoGridUnilever"})
        EXPECT_TRUE(
            Has(run.out, std::string("nested.") + call + "=1 " + call +
                             " recusada: chamada durante Ex_F_IntegracaoNeoGridUnilever, que ainda não retornou"))
            << call << ": " << run.Describe();
    EXPECT_TRUE(Has(run.out, "modal=0 \nSetEmpresa=0 \nLibExit=0 \nfim")) << run.Describe();
}

TEST_F(ModuleHostTest, CallsFromAnotherThreadThanTheUserInterfacesAreRefused) {
    const std::string refusal = "a interface do módulo foi aberta em outra linha de execução (thread)";
    struct Case {
        const char* why;
        std::vector<std::string> steps;
        std::vector<std::string> refused;   // lines that must start with "<call>=1 " and name the thread
        std::vector<std::string> answered;  // whole lines the host must print
    };
    const Case cases[] = {
        {"while a modal console is open",
         {"app", "connect", "modal", "nested-thread", "libexit"},
         {"nested-thread.SetEmpresa"},
         {"modal=0 ", "LibExit=0 "}},
        {"while a non-modal console is open",
         {"app", "connect", "nonmodal", "other-thread", "empresa", "libexit"},
         {"thread.DBSyncXE", "thread.SetEmpresa", "thread.Ex_F_IntegracaoNeoGridUnilever", "thread.LibExit"},
         {"nonmodal=0 ", "SetEmpresa=0 ", "LibExit=0 "}},
    };
    for (const auto& c : cases) {
        const HostRun run = Run(c.steps, kOffscreen);
        ASSERT_TRUE(run.EndedNormally()) << c.why << ": " << run.Describe();
        for (const auto& call : c.refused)
            EXPECT_TRUE(Has(run.out, call + "=1 Chamada ao módulo recusada: " + refusal))
                << c.why << ", " << call << ": " << run.Describe();
        const std::string ultimoErro = c.refused.front().substr(0, c.refused.front().find('.')) + ".UltimoErro=";
        EXPECT_TRUE(Has(run.out, ultimoErro + "Chamada ao módulo recusada: " + refusal))
            << c.why << ": " << run.Describe();
        for (const auto& line : c.answered) EXPECT_TRUE(Has(run.out, line + "\n")) << c.why << ": " << run.Describe();
    }
}

TEST_F(ModuleHostTest, TheConsoleOpensOnlyOnTheThreadOfTheHostsApplication) {
    const HostRun run = Run({"app", "connect", "console-from-thread", "nonmodal", "libexit"}, kOffscreen);
    ASSERT_TRUE(run.EndedNormally()) << run.Describe();
    EXPECT_TRUE(Has(run.out,
                    "console-from-thread=1 Não foi possível abrir a interface do módulo: chamada de outra "
                    "linha de execução (thread) que não a do QApplication do hospedeiro"))
        << run.Describe();
    EXPECT_TRUE(Has(run.out, "nonmodal=0 \nLibExit=0 \n")) << "then on the host's thread: " << run.Describe();
}

TEST_F(ModuleHostTest, AMissingDisplayIsARefusalNotTheEndOfTheHost) {
    // Nothing listens on X display :97 nor on a compositor socket in the
    // hosts' runtime folder.
    ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X97"));
    struct Case {
        const char* why;
        Environment environment;
        std::string named;  // what the refusal names
    };
    const Case cases[] = {
        {"no display at all", {}, "\"xcb\": DISPLAY não definido"},
        {"DISPLAY naming no server", {{"DISPLAY", ":97"}}, "\":97\" (DISPLAY) não aceitou a conexão"},
        {"QT_QPA_PLATFORM naming no plugin", {{"QT_QPA_PLATFORM", "nosuchplugin"}}, "\"nosuchplugin\""},
        {"Wayland with no compositor",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-97"}},
         "plataforma \"wayland\""},
        {"a Wayland session with no compositor, no X display either",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-97"}},
         "plataforma \"wayland\""},
    };
    for (const auto& c : cases) {
        // Refused, and the ERP goes on with the module: a company is chosen
        // and the module is finalised.
        const HostRun run = Run({"connect", "nonmodal", "empresa", "libexit"}, c.environment);
        ASSERT_TRUE(run.EndedNormally()) << c.why << ": " << run.Describe();
        EXPECT_TRUE(Has(run.out, "nonmodal=1 Não foi possível abrir a interface do módulo: nenhuma tela disponível"))
            << c.why << ": " << run.Describe();
        EXPECT_TRUE(Has(run.out, c.named)) << c.why << ": " << run.Describe();
        EXPECT_TRUE(Has(run.out, "SetEmpresa=0 \nLibExit=0 \nfim")) << c.why << ": " << run.Describe();
    }
    // A list whose later platform starts is no refusal.
    const HostRun fallback = Run({"connect", "nonmodal", "libexit"}, {{"QT_QPA_PLATFORM", "nosuchplugin;offscreen"}});
    EXPECT_TRUE(fallback.EndedNormally()) << fallback.Describe();
    EXPECT_TRUE(Has(fallback.out, "nonmodal=0 \nLibExit=0 \n")) << fallback.Describe();
}

}  // namespace
