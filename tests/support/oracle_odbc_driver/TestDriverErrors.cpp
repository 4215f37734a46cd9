/*
 * Turns a caught exception into the DriverError that the statement code throws, choosing the
 * SQLSTATE by the engine's error number and using the caller's state where the table has none.
 */
#include "TestDriverErrors.h"

#include <map>

#include "DataError.h"

namespace oracletestdriver {

namespace {

// The SQLSTATE Oracle's driver gives some of Oracle's errors.
const std::map<int, const char*> kSqlStates = {
    {1, "23000"},    {942, "42S02"},  {904, "42S22"},   {1017, "28000"}, {1400, "23000"},
    {1438, "22003"}, {1476, "22012"}, {12899, "22001"}, {1722, "22018"}, {2289, "42000"},
};

}  // namespace

DriverError ErrorOf(const std::exception& error, const char* fallbackState) {
    const std::string reason = data::ErrorReason(error);
    const auto* engineError = dynamic_cast<const data::EngineError*>(&error);
    // Zero stands for an exception without an engine number: its message goes out without the
    // [Ora] prefix.
    const int code = engineError ? engineError->Code() : 0;
    if (code == 0) return DriverError{{fallbackState, 0, "[Oracle][ODBC]" + reason}};
    const auto state = kSqlStates.find(code);
    return DriverError{
        {state != kSqlStates.end() ? state->second : fallbackState, code, "[Oracle][ODBC][Ora]" + reason}};
}

}  // namespace oracletestdriver
