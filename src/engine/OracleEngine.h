#pragma once

#include <functional>
#include <memory>

#include "Engine.h"
#include "Routines.h"
#include "TranslationCache.h"

namespace engine {

// The module's Oracle-dialect SQL on an SQLite database file, with Oracle's
// semantics. Parameter lines read: "Database" (the file), "OpenMode"
// ("Create" creates a missing file; otherwise a missing file is refused),
// "User_Name" and "Password" (checked by the registry's logon check when it
// has one; the user is kept for the routines). Each statement text is
// translated once per database schema and kept (the most recently used); the routines of `registry` serve PL/SQL calls,
// package functions in SELECTs and SET ROLE. Errors carry Oracle's codes (data::EngineError::Code).
class OracleEngine : public data::Engine {
public:
    explicit OracleEngine(std::shared_ptr<const RoutineRegistry> registry = nullptr);

    std::unique_ptr<data::EngineSession> Open(const data::ParameterList& parameters) override;

    // SYSDATE's source, days since 1899-12-30 (local wall clock by default).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Forgets the kept translations (a change of schema is noticed without it).
    void ClearCache() { cache_->Clear(); }

private:
    std::shared_ptr<const RoutineRegistry> registry_;
    std::shared_ptr<TranslationCache> cache_;
    std::function<double()> clock_;
};

// The local wall clock to the second, in days since 1899-12-30.
double LocalClock();

}  // namespace engine
