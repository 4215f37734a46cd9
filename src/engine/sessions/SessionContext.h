#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <sqlite3.h>

#include "Routines.h"

namespace engine {

// Per-connection state the SQLite functions of the engine work with.
struct SessionContext {
    sqlite3* db = nullptr;
    SessionState state;
    const RoutineRegistry* registry = nullptr;
    data::EngineSession* session = nullptr;
    std::function<double()> clock;                      // wall clock, days since 1899-12-30
    double statementClock = 0;                          // SYSDATE of the statement being run
    std::map<std::string, std::int64_t> currentValues;  // CURRVAL per sequence
};

// The session an engine function runs for (its SQLite user data).
inline SessionContext& ContextOf(sqlite3_context* c) { return *static_cast<SessionContext*>(sqlite3_user_data(c)); }

// Registers the registry's routines on the connection of `context` (the
// engine's functions: RegisterOracleFunctions in FunctionTable.h).
void RegisterRoutines(SessionContext& context);

// NEXTVAL of a sequence (upper-cased dotted name); ORA-02289 when missing.
std::int64_t NextSequenceValue(SessionContext& context, const std::string& name);
bool SequenceExists(sqlite3* db, const std::string& name);

}  // namespace engine
