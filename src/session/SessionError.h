#pragma once

#include <stdexcept>
#include <string>

namespace session {

// The one exception type of the session layer (settings file, session set-up);
// the message says what failed and on what, in Portuguese, never a secret.
class SessionError : public std::runtime_error {
public:
    explicit SessionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace session
