#pragma once

#include <exception>
#include <functional>
#include <string>

class QObject;

namespace framework {

// Raised by a handler that stops a user action after its own warning or after
// the user declined a question: the action ends silently.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação interrompida"; }
};

// Handlers a layout binds to events.
using NotifyEvent = std::function<void(QObject* Sender)>;

// Runs a screen's handler from a Qt event. Qt cannot carry an exception
// through its event loop, so a failure ends here: its text is shown in the
// error box (an Abort ends silently). Returns false when the handler failed.
bool RunHandler(const std::function<void()>& handler);

// The wait cursor for database work, from construction to destruction.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace framework
