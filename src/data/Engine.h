#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Value.h"

namespace data {

class ParameterList;

// Types of the fields of a data set, after the connection's type mapping:
// decimals reach the module as doubles, integral numbers as integers, dates as
// date-time stamps.
enum class FieldType { Unknown, Integer, Number, Text, DateTime, Blob };

const char* FieldTypeName(FieldType type);
ValueKind KindOf(FieldType type);

// What an engine knows of one result column.
struct ColumnInfo {
    std::string name;                     // as the engine reports it
    FieldType type = FieldType::Unknown;  // Unknown: decided by the values read
    std::string originTable;              // base table of a plain column; empty when unknown or computed
    std::string originColumn;             // its column in that table
    bool notNull = false;                 // the base column refuses NULL
    bool largeObject = false;             // a CLOB or BLOB column
};

// One prepared statement. Parameters are counted from 0 and named without
// their colon. Engines raise EngineError for anything they refuse.
class EngineStatement {
public:
    virtual ~EngineStatement() = default;

    virtual int ParameterCount() const = 0;
    virtual std::string ParameterName(int index) const = 0;
    virtual void Bind(int index, const Value& value) = 0;

    // Advances to the next row; false when the statement is done.
    virtual bool Step() = 0;
    // Makes the statement ready to run again with new bindings.
    virtual void Reset() = 0;

    virtual int ColumnCount() const = 0;
    virtual ColumnInfo Column(int index) const = 0;
    // Reads a column of the current row into `into` (reusing its storage).
    virtual void ReadColumn(int index, Value& into) const = 0;
    // Reads every column of the current row into `row` (sized to the
    // columns); engines override it to skip a call per column.
    virtual void ReadRow(std::vector<Value>& row) const {
        for (std::size_t i = 0; i < row.size(); ++i) ReadColumn(static_cast<int>(i), row[i]);
    }

    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual std::int64_t AffectedRows() const = 0;
};

// One open session on a database.
class EngineSession {
public:
    virtual ~EngineSession() = default;
    virtual std::unique_ptr<EngineStatement> Prepare(const std::string& sql) = 0;
    virtual void BeginTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual std::string LastError() const = 0;
    // Whether the session's connection to its server is gone (a server that
    // restarted, or stopped answering): nothing more runs on it, and whether
    // its last commit took effect is for the server to tell a new session.
    virtual bool Lost() const { return false; }
    // The server's process of the session (PostgreSQL's backend), 0 where
    // there is none: a lost session's process may still be finishing its work.
    virtual long long ServerProcess() const { return 0; }
};

// Reaches a kind of database. `Open` receives the connection's parameter lines
// (database, user name, password and any other) and raises EngineError when
// the database refuses the session.
class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<EngineSession> Open(const ParameterList& parameters) = 0;
};

}  // namespace data
