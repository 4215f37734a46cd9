#pragma once

#include <string>

#include "SessionContext.h"
#include "SqliteCatalog.h"
#include "SqliteStatement.h"
#include "TranslatingSession.h"

namespace engine {

// A session on an SQLite database file: the engine's functions and the
// registry's routines registered on its connection, sequences kept in a
// table of the file (SchemaNaming.h), translations held for the file at its
// schema version.
class SqliteTargetSession : public TranslatingSession {
public:
    // `db`: a connection set up by OpenSqliteConnection.
    SqliteTargetSession(data::SqliteConnection db, const SessionShared& shared, std::string user);

    // A transaction takes the write lock as it starts, waiting for it as the
    // module waits: a read lock taken first could not wait to become a write
    // lock (SQLite refuses at once rather than risk a deadlock), and NEXTVAL
    // writes from inside a select.
    void BeginTransaction() override { Exec("BEGIN IMMEDIATE"); }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() override { Exec("ROLLBACK"); }
    std::string LastError() const override;

    SessionState& State() override { return context_.state; }

private:
    SchemaCatalog& Catalog() override { return catalog_; }
    std::int64_t SchemaVersion() override;
    bool SequenceExists(const std::string& name) override;
    std::unique_ptr<data::EngineStatement> StatementFor(std::shared_ptr<const Translation> translation,
                                                        const std::string& oracleSql) override;
    void Exec(const char* sql);

    data::SqliteConnection db_;  // first in, last out: everything below uses it
    SqliteCatalog catalog_;
    data::SqliteStatement schemaVersion_;
    SessionContext context_;
};

// Opens the database file named by the parameter lines ("Database"; with
// "OpenMode" "Create" a missing file is created, otherwise refused) and sets
// the connection up as every session needs it, each step checked.
data::SqliteConnection OpenSqliteConnection(const data::ParameterList& parameters);

}  // namespace engine
