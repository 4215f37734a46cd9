#pragma once

#include <stdexcept>

namespace verification {

// A file that could not be checked at all: unreadable, or of no known kind.
class VerificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace verification
