#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DatabaseText.h"
#include "Engine.h"
#include "ParameterList.h"

namespace data {

class Query;

// A database connection: its parameter lines, its session on an engine and
// its transaction. Outside an explicit transaction every statement commits by
// itself.
class Connection {
public:
    explicit Connection(std::shared_ptr<Engine> engine, std::string name = "Connection");
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& Name() const { return name_; }

    ParameterList& Params() { return params_; }
    const ParameterList& Params() const { return params_; }

    // Shortcuts for the parameter lines "Database", "User_Name", "Password".
    std::string Database() const { return params_.Value("Database"); }
    void SetDatabase(const std::string& value) { params_.Set("Database", value); }
    // The database line from a text already read, which the connection keeps.
    void SetDatabase(const DatabaseText& database);
    // The database line as read: the value SetDatabase was given while the
    // line still holds its text, else the line read now; nothing when empty.
    std::optional<DatabaseText> ReadDatabase() const;
    // The database as a message shows it: any password masked, cut (DatabaseText::Show).
    std::string DatabaseShown() const;
    std::string UserName() const { return params_.Value("User_Name"); }
    void SetUserName(const std::string& value) { params_.Set("User_Name", value); }
    void SetPassword(const std::string& value) { params_.Set("Password", value); }

    // Run with this connection just before it connects and just after.
    // A failure of the after-connect handler closes the session again and
    // reaches whoever opened the connection.
    std::function<void(Connection&)> BeforeConnect;
    std::function<void(Connection&)> AfterConnect;

    void Open();
    void Close();
    bool Connected() const { return session_ != nullptr; }
    // Whether the open session lost its server (see EngineSession::Lost).
    bool Lost() const { return session_ && session_->Lost(); }
    long long ServerProcess() const { return session_ ? session_->ServerProcess() : 0; }
    // A new session in place of the current one, with the before- and
    // after-connect handlers run again (the logon's set-up). Data sets that
    // read through the old session close; those holding all their rows stay
    // open where they were. A transaction of the old session is gone: rows
    // applied in it are pending again. Raises as Open() does, leaving the
    // connection closed.
    void Reconnect();
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    bool InTransaction() const { return inTransaction_; }
    void StartTransaction();
    void Commit();
    void Rollback();

    // Runs a statement that returns no rows, with positional values for its
    // parameters in order of first occurrence; returns the rows it changed.
    std::int64_t ExecSQL(const std::string& sql, const std::vector<Value>& values = {});

    // The open session; opens the connection first when it is closed.
    EngineSession& Session();

private:
    friend class Query;
    void RequireSession(const char* operation) const;

    std::shared_ptr<Engine> engine_;
    std::string name_;
    ParameterList params_;
    std::optional<DatabaseText> database_;
    std::unique_ptr<EngineSession> session_;
    bool inTransaction_ = false;
    bool connecting_ = false;
    // Data sets on this connection: closed when it closes, told of rollbacks.
    std::vector<Query*> dataSets_;
};

}  // namespace data
