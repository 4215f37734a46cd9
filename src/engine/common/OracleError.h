#pragma once

#include <string>

#include "Ast.h"
#include "DataError.h"

namespace engine {

// Text of an Oracle error as Oracle writes it: "ORA-00904: text".
std::string OracleMessage(int code, const std::string& text);

// Raises data::EngineError carrying the ORA number as its code. With a
// position, the message ends with where in the statement the problem lies.
[[noreturn]] void ThrowOracle(int code, const std::string& text, SourcePos pos = {});

// A construct outside the dialect the engine translates (ORA-03001).
[[noreturn]] void ThrowUnsupported(const std::string& construct, SourcePos pos);

// The ORA number at the start of `message` ("ORA-01476: ..."), or 0.
int OracleCodeOf(const std::string& message);

}  // namespace engine
