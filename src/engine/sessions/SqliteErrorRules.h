#pragma once

#include <string>

#include "DataError.h"

namespace engine {

// An SQLite refusal in Oracle's words, with what was being done (`context`:
// "ao executar ..."): SQLite's texts that Oracle has a code for carry it;
// messages of the engine's own functions already carry theirs.
data::EngineError SqliteErrorAsOracle(const std::string& message, const std::string& context);

}  // namespace engine
