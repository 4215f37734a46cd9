#pragma once

#include <memory>

#include "ConsoleOpening.h"

class QApplication;

namespace module {

// The user-interface platform of the module and the windows it keeps.
// Started on the first call that shows a screen, never at load: hosts that
// only connect or generate need no display.
class UserInterface {
public:
    UserInterface();
    ~UserInterface();  // Stop()
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // Makes sure an application object exists on the calling thread (the
    // host's, or one of the module's own when the host has none and the
    // display check finds a display), then creates the two search dialogs,
    // F_PesquisaGlobal7 then F_PesquisaGlobalXE. Raises, starting nothing,
    // when no display can be reached or the host's application lives on
    // another thread. Does nothing once started. Returns whether it started
    // now.
    bool Start();
    bool Started() const { return started_; }

    KeptConsoles& Consoles() { return consoles_; }

    // Releases the consoles kept, then F_PesquisaGlobalXE, then
    // F_PesquisaGlobal7 (each reference cleared before its dialog goes). The
    // platform is then to be started again before the next screen.
    void ReleaseScreens();

    // ReleaseScreens, then ends the application object when the module made
    // it; the host's stays.
    void Stop();

private:
    std::unique_ptr<QApplication> ownApplication_;
    KeptConsoles consoles_;
    bool started_ = false;
};

}  // namespace module
