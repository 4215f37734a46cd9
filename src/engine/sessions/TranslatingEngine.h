#pragma once

#include <functional>
#include <memory>

#include "Engine.h"
#include "TranslatingSession.h"

namespace engine {

// Reaches a target with the module's Oracle-dialect SQL: what every target's
// engine does. Opening a session connects as the target does (Connect), then
// runs the registry's logon check, when it has one, with the user name and
// password given. The translations are kept once for all of its sessions.
class TranslatingEngine : public data::Engine {
public:
    std::unique_ptr<data::EngineSession> Open(const data::ParameterList& parameters) final;

    // SYSDATE's source, days since 1899-12-30 (local wall clock by default),
    // for the sessions opened from now on.
    void SetClock(std::function<double()> clock) { shared_.clock = std::move(clock); }

    // Forgets the kept translations: needed on a target whose schema has no
    // version after the columns of a table that a kept statement selects
    // with * change.
    void ClearCache() { shared_.cache->Clear(); }

protected:
    explicit TranslatingEngine(std::shared_ptr<const RoutineRegistry> registry);

    const SessionShared& Shared() const { return shared_; }
    // A session of the target on the database the parameter lines name,
    // set up as its statements need; raises data::EngineError when refused.
    virtual std::unique_ptr<TranslatingSession> Connect(const data::ParameterList& parameters) = 0;

private:
    SessionShared shared_;
};

}  // namespace engine
