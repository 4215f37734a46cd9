#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Engine.h"
#include "Routines.h"
#include "SchemaCatalog.h"
#include "TranslationCache.h"

namespace engine {

// What an engine gives each session it opens: the routines, the kept
// translations (shared by all its sessions) and SYSDATE's clock.
struct SessionShared {
    std::shared_ptr<const RoutineRegistry> registry;
    std::shared_ptr<TranslationCache> cache;
    std::function<double()> clock;  // days since 1899-12-30
};

// One session of the module's Oracle-dialect SQL: what every target does.
// Prepare takes SET ROLE aside (SetRoleStatement: the registry's role check,
// then TakeRole), has any other statement's translation (translated once per
// database and schema, from the engine's cache), refuses a statement that
// draws from a sequence that does not exist (ORA-02289), and hands the
// translation to the target's statement class (a TranslatedStatement).
//
// A target adds beside it: its connection and transactions, its catalogue
// (a table's columns as declared Oracle types), whether a sequence exists,
// and its statement class with its error rules. Where a target differs it
// overrides: SchemaVersion (a schema that changes under the cache),
// TakeRole (what a role is on its server), TranslationOf (a target that
// runs the statements as written, markers aside, gives that text).
class TranslatingSession : public data::EngineSession {
public:
    std::unique_ptr<data::EngineStatement> Prepare(const std::string& sql) final;

    // The ERP session's state that routines read and change.
    virtual SessionState& State() = 0;
    const RoutineRegistry& Registry() const { return *shared_.registry; }
    // SYSDATE now.
    double Clock() const { return shared_.clock(); }

    // Makes `role` the session's (SET ROLE ... IDENTIFIED BY `secret`): the
    // registry's role check (ORA-01924 for a role the user lacks, ORA-01979
    // for a wrong password); a target adds what the role is on its server.
    virtual void TakeRole(const std::string& role, const std::string& secret);

protected:
    // `database`: where the session's translations hold (a file, a server's database).
    TranslatingSession(SessionShared shared, Target target, std::string database);

    const SchemaStamp& Schema() const { return schema_; }
    virtual SchemaCatalog& Catalog() = 0;
    // The statement's translation: the cache's, for the schema as it is now.
    virtual std::shared_ptr<const Translation> TranslationOf(const std::string& sql);
    // Changes with every change of any table's columns; 0 where a change of
    // columns is noticed otherwise.
    virtual std::int64_t SchemaVersion() { return 0; }
    // Whether a sequence (upper-cased dotted name) exists.
    virtual bool SequenceExists(const std::string& name) = 0;
    // The target's statement for a translation of `oracleSql`.
    virtual std::unique_ptr<data::EngineStatement> StatementFor(std::shared_ptr<const Translation> translation,
                                                                const std::string& oracleSql) = 0;

private:
    SessionShared shared_;
    SchemaStamp schema_;
};

}  // namespace engine
