#include "Handlers.h"

#include <QApplication>

#include "Dialogs.h"
#include "FailureText.h"

namespace framework {

bool RunHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (...) {
        // The wait cursor of a failed operation is gone before the box shows.
        ShowError(session::FailureText(std::current_exception()));
        return false;
    }
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace framework
