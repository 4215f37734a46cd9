#pragma once

#include <string>

namespace engine {

// What the engine adds to a session of the data layer, as the session
// starts: the server's settings the printed statements rely on.
const std::string& PostgresSessionSettings();

}  // namespace engine
