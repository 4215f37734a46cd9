#include "ModuleState.h"

#include <dlfcn.h>

#include <filesystem>

#include "ConsoleOpening.h"
#include "ErpEngine.h"
#include "FormatSettings.h"
#include "U_Global_Library.h"
#include "UserInterface.h"

namespace module {

namespace {

std::string startUpFailure;

std::filesystem::path LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&StartUp), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

void StartUp() {
    try {
        session::Global_Library = new session::TGlobal_Library(erp::CreateErpEngine(), LibraryFolder());
        session::ModuleFormatSettings().shortDateFormat = "dd/mm/yyyy";
        startUpFailure.clear();
    } catch (const std::exception& error) {
        startUpFailure = std::string("Falha ao iniciar o módulo: ") + error.what();
    }
}

void TearDown() {
    // The screens first: their data sets work on Global_Library's connection.
    ReleaseConsoles();
    ReleaseSearchDialogs();
    session::TGlobal_Library* library = session::Global_Library;
    session::Global_Library = nullptr;
    delete library;
    StopUserInterface();
}

// Runs when the loader maps the library, before dlopen returns, and when it
// unmaps it (dlclose, or the end of the process): a host that never called
// LibExit leaves no state and no open database behind. Defined last so that
// this file's other objects already exist.
namespace {
struct Loader {
    Loader() { StartUp(); }
    ~Loader() { TearDown(); }
} loader;
}  // namespace

std::string StartUpFailure() {
    return startUpFailure.empty() ? "O módulo já foi finalizado (LibExit)" : startUpFailure;
}

}  // namespace module
