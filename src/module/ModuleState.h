#pragma once

#include <memory>
#include <string>

#include "EntryGate.h"
#include "UserInterface.h"

namespace session {
class TGlobal_Library;
}

namespace module {

// Everything the module holds between the library's load and its unload, in
// one place, released in one fixed order (Release). Created at load:
// Global_Library (nothing touches the database, nothing needs a display).
class ModuleState {
public:
    ModuleState();
    ~ModuleState();  // Release()
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    // Global_Library, or an error saying why it does not exist (start-up
    // failed, or LibExit ended the module).
    session::TGlobal_Library& Library();

    // Starts the user interface (see UserInterface::Start) and ties the
    // module's windows to the calling thread.
    UserInterface& StartScreens();

    // The application object the screens live on is ending (Qt's post
    // routine): the screens go with it.
    void ApplicationEnding();

    EntryGate& Gate() { return gate_; }

    // The text of the last failure, for UltimoErro.
    std::string& LastError() { return lastError_; }

    // What LibExit releases, in this order: the screens (consoles, search
    // dialogs), Global_Library with its connections, and last the
    // application object if the module made it. Nothing is left to work
    // with afterwards; called again, it does nothing.
    void Release();

private:
    EntryGate gate_;
    std::string lastError_;
    std::string startUpFailure_;
    std::unique_ptr<session::TGlobal_Library> library_;
    UserInterface userInterface_;
    bool applicationRoutineAdded_ = false;
    bool releaseRegistered_ = false;
    bool released_ = false;
};

// The module's state, from the library's load to its unload.
ModuleState& State();

}  // namespace module
