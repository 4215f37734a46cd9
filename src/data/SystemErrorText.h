#pragma once

#include <string>
#include <system_error>

namespace data {

// The operating system's reason for a failure, in the module's language
// ("Arquivo ou pasta inexistente" for ENOENT), for messages and the run
// history. A number without a text of ours is named with the system's own
// text beside it.
std::string SystemErrorText(int error);
// The same for an error code; a code of another category keeps its text.
std::string SystemErrorText(const std::error_code& error);

}  // namespace data
