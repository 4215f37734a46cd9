#pragma once

#include <memory>

#include "Routines.h"
#include "TranslatingEngine.h"

namespace engine {

// The module's Oracle-dialect SQL on an SQLite database file, with Oracle's
// semantics. Parameter lines read: "Database" (the file), "OpenMode"
// ("Create" creates a missing file; otherwise a missing file is refused),
// "User_Name" and "Password" (checked by the registry's logon check when it
// has one; the user is kept for the routines). Each statement text is
// translated once per database schema and kept (the most recently used); the
// routines of `registry` serve PL/SQL calls, package functions in SELECTs and
// SET ROLE. Errors carry Oracle's codes (data::EngineError::Code). The
// session: SqliteTargetSession.
class OracleEngine : public TranslatingEngine {
public:
    explicit OracleEngine(std::shared_ptr<const RoutineRegistry> registry = nullptr);

private:
    std::unique_ptr<TranslatingSession> Connect(const data::ParameterList& parameters) override;
};

// The local wall clock to the second, in days since 1899-12-30.
double LocalClock();

}  // namespace engine
