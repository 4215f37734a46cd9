#include "Handlers.h"

#include <QApplication>

#include "Dialogs.h"

namespace framework {

std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Erro desconhecido";
    }
}

bool RunHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (...) {
        // The wait cursor of a failed operation is gone before the box shows.
        ShowError(FailureText(std::current_exception()));
        return false;
    }
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace framework
