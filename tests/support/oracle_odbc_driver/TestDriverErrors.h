#pragma once

#include <exception>
#include <string>

#include "TestDriverHandles.h"

namespace oracletestdriver {

// The environment variable naming the statement log when the connection
// string does not (a connection string the module makes itself).
inline constexpr const char* kStatementLogVariable = "ORACLE_TESTE_REGISTRO";

// An error of the engine as Oracle's driver answers it: the ORA number as the
// native code, an SQLSTATE for it (`fallbackState` for a number without one),
// the message behind Oracle's driver's prefixes.
DriverError ErrorOf(const std::exception& error, const char* fallbackState = "HY000");

}  // namespace oracletestdriver
