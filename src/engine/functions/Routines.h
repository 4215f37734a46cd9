#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Engine.h"
#include "Value.h"

namespace engine {

// What a session keeps for the ERP's routines: the working company, the user
// and whatever else a routine stores for the rest of the session.
struct SessionState {
    double company = 0;
    std::string user;
    std::vector<std::string> roles;  // enabled with SET ROLE
    std::map<std::string, data::Value> values;
};

// Handed to a routine when the engine calls it.
struct RoutineContext {
    SessionState& state;
    // The calling session: a routine may run further statements on it.
    data::EngineSession& session;
};

// A routine receives its arguments (dates arrive as numbers of days) and
// returns its result (Null for a procedure). It refuses with an exception; a
// message starting with "ORA-nnnnn:" keeps that code.
using Routine = std::function<data::Value(RoutineContext&, const std::vector<data::Value>& args)>;

enum class RoleCheck { Granted, UnknownRole, WrongPassword };
// Checks the user and password of a new session; refuses with an exception
// (ORA-01017). It may run statements on the session it receives.
using LogonChecker =
    std::function<void(SessionState&, data::EngineSession&, const std::string& user, const std::string& password)>;
// Checks SET ROLE; it may run statements on the session it receives.
using RoleChecker =
    std::function<RoleCheck(SessionState&, data::EngineSession&, const std::string& role, const std::string& secret)>;

// The routines, packages and role check the ERP database layer plugs into
// the engine. Names are "SCHEMA.ROUTINE" or "SCHEMA.PACKAGE.ROUTINE", matched
// without regard to letter case. Fill it before opening sessions.
class RoutineRegistry {
public:
    void Add(const std::string& name, Routine routine);
    void SetRoleChecker(RoleChecker checker) { roleChecker_ = std::move(checker); }
    void SetLogonChecker(LogonChecker checker) { logonChecker_ = std::move(checker); }

    // The routine of an upper-cased dotted name, or null.
    const Routine* Find(const std::string& upperName) const;
    const RoleChecker& Roles() const { return roleChecker_; }
    const LogonChecker& Logon() const { return logonChecker_; }
    const std::map<std::string, Routine>& All() const { return routines_; }

private:
    std::map<std::string, Routine> routines_;
    RoleChecker roleChecker_;
    LogonChecker logonChecker_;
};

}  // namespace engine
