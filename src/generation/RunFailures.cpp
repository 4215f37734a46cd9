/*
 * Words failures for the run's messages, both as one-line reasons and as the error for a locked
 * database.
 */
#include "RunFailures.h"

#include <algorithm>

#include "FailureText.h"

namespace generation {

// Rethrows to learn the type, so the pointer must hold an exception. Anything not derived from
// std::exception gets its text from FailureText.
std::string MotivoDaFalha(const std::exception_ptr& failure) {
    std::string reason;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        reason = data::ErrorReason(error);
    } catch (...) {
        reason = session::FailureText(failure);
    }
    // Each character is replaced singly, so a CR LF pair leaves two blanks.
    std::replace_if(
        reason.begin(), reason.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return reason;
}

GenerationError DatabaseBusy(const data::Connection& connection, const data::EngineError& error) {
    return GenerationError("banco ocupado por outro processo: " + connection.DatabaseShown() +
                           "; o histórico e os arquivos da integração não foram gravados (" + data::ErrorReason(error) +
                           ")");
}

}  // namespace generation
