#pragma once

#include <exception>
#include <string>

namespace session {

// The text of a failure caught as std::exception_ptr, for a message or a
// history row.
std::string FailureText(const std::exception_ptr& failure);

}  // namespace session
