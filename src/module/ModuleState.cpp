#include "ModuleState.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "ErpEngine.h"
#include "FormatSettings.h"
#include "U_Global_Library.h"

namespace module {

namespace {

// The one instance, made and destroyed by the loader at the end of this file.
ModuleState* state = nullptr;

std::filesystem::path LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&State), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

// Qt runs its post routines first thing in the application object's
// destructor, while the application is whole: the host that destroys its
// QApplication without LibExit (returning from main) takes the module's
// windows with it, and the module may open them again on a new one.
void ReleaseScreensWithTheApplication() {
    if (state) state->ApplicationEnding();
}

// The C library runs its exit handlers newest first, at exit and, for the
// handlers a library registered, at its dlclose. Registered once the
// module's own static objects exist (at the first entry point call) and
// again each time the user interface starts (after Qt made the objects of
// the application), the release runs before any of them is destroyed.
void ReleaseAtUnload() {
    if (state) state->Release();
}
void ReleaseBeforeWhatExistsNow() { std::atexit(ReleaseAtUnload); }

}  // namespace

ModuleState::ModuleState() {
    try {
        library_ = std::make_unique<session::TGlobal_Library>(erp::CreateErpEngine(), LibraryFolder());
        session::ModuleFormatSettings().shortDateFormat = "dd/mm/yyyy";
        session::Global_Library = library_.get();
    } catch (const std::exception& error) {
        startUpFailure_ = std::string("Falha ao iniciar o módulo: ") + error.what();
    }
}

ModuleState::~ModuleState() { Release(); }

session::TGlobal_Library& ModuleState::Library() {
    if (!library_)
        throw std::runtime_error(startUpFailure_.empty() ? "O módulo já foi finalizado (LibExit)" : startUpFailure_);
    if (!releaseRegistered_) {
        ReleaseBeforeWhatExistsNow();
        releaseRegistered_ = true;
    }
    return *library_;
}

UserInterface& ModuleState::StartScreens() {
    if (userInterface_.Start()) {
        gate_.BindUserInterfaceThread();
        if (!applicationRoutineAdded_) qAddPostRoutine(ReleaseScreensWithTheApplication);
        applicationRoutineAdded_ = true;
        ReleaseBeforeWhatExistsNow();
    }
    return userInterface_;
}

void ModuleState::ApplicationEnding() {
    applicationRoutineAdded_ = false;  // Qt calls each routine once
    userInterface_.ReleaseScreens();
    gate_.UnbindUserInterfaceThread();
}

void ModuleState::Release() {
    if (released_) return;
    released_ = true;
    // The screens first: their data sets work on Global_Library's connection.
    userInterface_.ReleaseScreens();
    if (applicationRoutineAdded_) qRemovePostRoutine(ReleaseScreensWithTheApplication);
    applicationRoutineAdded_ = false;
    session::Global_Library = nullptr;
    library_.reset();
    userInterface_.Stop();
    gate_.UnbindUserInterfaceThread();
}

ModuleState& State() { return *state; }

// Runs when the loader maps the library, before dlopen returns, and when it
// unmaps it, should nothing have released the module earlier.
namespace {
struct Loader {
    Loader() { state = new ModuleState; }
    ~Loader() { delete std::exchange(state, nullptr); }
} loader;
}  // namespace

}  // namespace module
