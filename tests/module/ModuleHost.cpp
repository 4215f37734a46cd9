// A host program for the module library, as an ERP writes one: it loads the
// library with dlopen and calls its entry points in the order of the steps
// on its command line. The host tests run it as a child process and judge it
// by its exit status, its signal and what it prints.
//
// Use: module_host LIBRARY CONNECTION-TEXT DATABASE STEP...
//
// Steps:
//   app          the host makes its own QApplication (kept until main returns)
//   connect      DBSyncXE with CONNECTION-TEXT
//   modal        Ex_F_IntegracaoNeoGridUnilever modal; the console is closed
//                once shown, after the calls of the "nested" step if given
//   nested       while the modal console is open, its thread calls UltimoErro,
//                SetEmpresa, LibExit and a second opening, printing each result
//   nested-thread  while the modal console is open, another thread calls
//                UltimoErro and SetEmpresa, printing each result
//   nonmodal     Ex_F_IntegracaoNeoGridUnilever not modal
//   other-thread another thread calls every entry point, printing each result
//   console-from-thread  another thread opens the console (not modal)
//   empresa      SetEmpresa(1)
//   libexit      LibExit
//   dlclose      unloads the library without LibExit, then checks that nothing
//                of the module is left: no window, no application object of
//                its own, no open database, the library really unmapped
//
// Exit status: 0 when every step ran (a refused call is printed, not a
// failure), 3 when a check of the host failed, 2 for a bad command line.
#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EntryPoints.h"

namespace {

struct Module {
    void* handle = nullptr;
    decltype(&::DBSyncXE) DBSyncXE = nullptr;
    decltype(&::SetEmpresa) SetEmpresa = nullptr;
    decltype(&::Ex_F_IntegracaoNeoGridUnilever) Ex_F_IntegracaoNeoGridUnilever = nullptr;
    decltype(&::LibExit) LibExit = nullptr;
    decltype(&::UltimoErro) UltimoErro = nullptr;
};

int failures = 0;

// Keeps loaded, past the module's dlclose, every library it brought that has
// thread-local storage: GCC 12's LeakSanitizer reads the thread-local blocks
// of unloaded libraries at the process's end and crashes on them. The module
// itself still goes, which is what the unloading steps check.
void KeepLibrariesWithThreadStorage(const std::string& module) {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_TLS && info->dlpi_name && *info->dlpi_name)
                    static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const auto& name : names)
        if (!std::filesystem::equivalent(name, module)) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "FALHA: %s\n", what.c_str());
    ++failures;
}

// "name=0" or "name=1 <UltimoErro>" on stdout, one line per call.
void Report(const Module& module, const char* name, int status) {
    std::printf("%s=%d %s\n", name, status, status == 0 ? "" : module.UltimoErro());
    std::fflush(stdout);
}

bool HoldsOpen(const std::filesystem::path& file) {
    const auto target = std::filesystem::weakly_canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target && !error) return true;
    }
    return false;
}

// Every entry point from a thread of its own, while the user interface lives
// on this one.
void CallFromAnotherThread(const Module& module, const std::string& connection) {
    std::thread other([&] {
        Report(module, "thread.DBSyncXE", module.DBSyncXE(0, 0, connection.c_str()));
        Report(module, "thread.SetEmpresa", module.SetEmpresa(1));
        Report(module, "thread.Ex_F_IntegracaoNeoGridUnilever", module.Ex_F_IntegracaoNeoGridUnilever(0, false));
        Report(module, "thread.LibExit", module.LibExit());
        std::printf("thread.UltimoErro=%s\n", module.UltimoErro());
        std::fflush(stdout);
    });
    other.join();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: module_host BIBLIOTECA TEXTO-DE-CONEXAO BANCO PASSO...\n");
        return 2;
    }
    const std::string library = argv[1];
    const std::string connection = argv[2];
    const std::filesystem::path database = argv[3];
    const std::vector<std::string> steps(argv + 4, argv + argc);
    const auto has = [&](const char* step) { return std::find(steps.begin(), steps.end(), step) != steps.end(); };

    Module module;
    module.handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    module.DBSyncXE = reinterpret_cast<decltype(module.DBSyncXE)>(dlsym(module.handle, "DBSyncXE"));
    module.SetEmpresa = reinterpret_cast<decltype(module.SetEmpresa)>(dlsym(module.handle, "SetEmpresa"));
    module.Ex_F_IntegracaoNeoGridUnilever = reinterpret_cast<decltype(module.Ex_F_IntegracaoNeoGridUnilever)>(
        dlsym(module.handle, "Ex_F_IntegracaoNeoGridUnilever"));
    module.LibExit = reinterpret_cast<decltype(module.LibExit)>(dlsym(module.handle, "LibExit"));
    module.UltimoErro = reinterpret_cast<decltype(module.UltimoErro)>(dlsym(module.handle, "UltimoErro"));

    int appArgc = 1;
    char appName[] = "module_host";
    char* appArgv[] = {appName, nullptr};
    std::unique_ptr<QApplication> application;

    for (const std::string& step : steps) {
        if (step == "app") {
            application = std::make_unique<QApplication>(appArgc, appArgv);
        } else if (step == "connect") {
            Report(module, "DBSyncXE", module.DBSyncXE(0, 0, connection.c_str()));
        } else if (step == "modal") {
            // Runs on the console's own event loop, once the console shows.
            QTimer::singleShot(0, [&] {
                if (has("nested")) {
                    std::printf("nested.UltimoErro=%s\n", module.UltimoErro());
                    Report(module, "nested.SetEmpresa", module.SetEmpresa(1));
                    Report(module, "nested.LibExit", module.LibExit());
                    Report(module, "nested.Ex_F_IntegracaoNeoGridUnilever",
                           module.Ex_F_IntegracaoNeoGridUnilever(0, false));
                }
                if (has("nested-thread")) {
                    std::thread other([&] {
                        std::printf("nested-thread.UltimoErro=%s\n", module.UltimoErro());
                        Report(module, "nested-thread.SetEmpresa", module.SetEmpresa(1));
                    });
                    other.join();
                }
                if (QWidget* console = QApplication::activeModalWidget()) console->close();
            });
            Report(module, "modal", module.Ex_F_IntegracaoNeoGridUnilever(0, true));
        } else if (step == "nonmodal") {
            Report(module, "nonmodal", module.Ex_F_IntegracaoNeoGridUnilever(0, false));
        } else if (step == "other-thread") {
            CallFromAnotherThread(module, connection);
        } else if (step == "console-from-thread") {
            std::thread other(
                [&] { Report(module, "console-from-thread", module.Ex_F_IntegracaoNeoGridUnilever(0, false)); });
            other.join();
        } else if (step == "empresa") {
            Report(module, "SetEmpresa", module.SetEmpresa(1));
        } else if (step == "libexit") {
            Report(module, "LibExit", module.LibExit());
        } else if (step == "dlclose") {
            KeepLibrariesWithThreadStorage(library);
            dlclose(module.handle);
            module = {};
            if (dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD))
                Fail("a biblioteca continua carregada depois de dlclose");
            if (HoldsOpen(database)) Fail("o banco continua aberto depois de dlclose");
            if (QCoreApplication::instance() != application.get())
                Fail("o objeto de aplicativo do módulo ficou depois de dlclose");
            if (application && !QApplication::topLevelWidgets().isEmpty())
                Fail("janelas do módulo ficaram depois de dlclose");
        } else if (step != "nested" && step != "nested-thread") {
            std::fprintf(stderr, "passo desconhecido: %s\n", step.c_str());
            return 2;
        }
    }
    std::printf("fim\n");
    std::fflush(stdout);
    return failures == 0 ? 0 : 3;
}
