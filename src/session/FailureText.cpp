#include "FailureText.h"

namespace session {

std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Erro desconhecido";
    }
}

}  // namespace session
