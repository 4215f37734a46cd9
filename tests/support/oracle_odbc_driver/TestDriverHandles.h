#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "ErpEngine.h"
#include "Value.h"

// The handles of the test driver that stands in for Oracle's ODBC driver in
// the tests: what unixODBC's driver manager receives from SQLAllocHandle and
// hands back on every call.
namespace oracletestdriver {

// One diagnostic record, as SQLGetDiagRec gives it.
struct Diagnostic {
    std::string sqlState;
    int nativeCode = 0;
    std::string message;
};

struct Handle {
    explicit Handle(SQLSMALLINT kind) : type(kind) {}
    virtual ~Handle() = default;
    SQLSMALLINT type;
    // The diagnostics of the handle's last call.
    std::vector<Diagnostic> diagnostics;
};

struct Environment : Handle {
    Environment() : Handle(SQL_HANDLE_ENV) {}
};

struct Connection : Handle {
    explicit Connection(Environment& owner) : Handle(SQL_HANDLE_DBC), environment(owner) {}

    Environment& environment;
    std::unique_ptr<erp::ErpEngine> engine;
    std::unique_ptr<data::EngineSession> session;
    // Where every statement text received is recorded, each ended by a NUL.
    std::string statementLog;
    bool autocommit = true;
    bool inTransaction = false;
    SQLUINTEGER loginTimeout = 0;

    // Records a statement text as received.
    void Record(const std::string& text) const;
    // Opens the ERP database of the connection string.
    void Connect(const std::string& connectionString);
    void Disconnect();
    void SetAutocommit(bool on);
    void EndTransaction(SQLSMALLINT completion);
};

// A column as SQLBindCol bound it.
struct BoundColumn {
    SQLSMALLINT cType = SQL_C_DEFAULT;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferLength = 0;
    SQLLEN* indicator = nullptr;
};

// A parameter as SQLBindParameter bound it.
struct BoundParameter {
    SQLSMALLINT cType = SQL_C_DEFAULT;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferLength = 0;
    SQLLEN* indicator = nullptr;
};

// How a result column is described to the application.
struct ColumnShape {
    data::ColumnInfo info;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
};

struct Statement : Handle {
    explicit Statement(Connection& owner) : Handle(SQL_HANDLE_STMT), connection(owner) {}

    Connection& connection;
    int markers = 0;
    std::unique_ptr<data::EngineStatement> prepared;
    std::map<int, BoundParameter> parameters;  // by marker number, from 1
    std::map<int, BoundColumn> columns;        // by column number, from 1
    SQLULEN rowArraySize = 1;
    SQLULEN* rowsFetched = nullptr;
    SQLUSMALLINT* rowStatus = nullptr;

    bool executed = false;
    bool reading = false;
    bool pendingRow = false;  // the first row, read as the statement ran
    std::vector<ColumnShape> shape;
    std::vector<std::vector<data::Value>> rowset;  // the rows of the last fetch
    std::size_t position = 0;                      // the rowset's row SQLGetData reads
    std::vector<std::size_t> readOffsets;          // how much of each column SQLGetData gave
    std::int64_t affected = -1;

    void Prepare(const std::string& text);
    void Execute();
    void Describe();
    SQLRETURN Fetch();
    void CloseCursor();
    SQLRETURN GetData(SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN length, SQLLEN* indicator);

private:
    data::Value ParameterValue(int marker) const;
    bool NextRow(std::vector<data::Value>& row);
};

// An error the driver answers with: its SQLSTATE, Oracle's native code and
// the message as Oracle's driver words it.
struct DriverError {
    Diagnostic diagnostic;
};

// `text` with each ODBC marker "?" made a named marker (":p1", ":p2", ...)
// for the Oracle-dialect engine; literals, quoted names and comments keep
// theirs. `markers` receives how many there were.
std::string NamedMarkers(const std::string& text, int& markers);

}  // namespace oracletestdriver
