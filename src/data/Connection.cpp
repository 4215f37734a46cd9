/*
 * Manages one engine session for a connection, along with its transaction flag and the data sets
 * that work through it. Session(), StartTransaction() and Reconnect() go through Open(), so a
 * closed connection connects when first needed, while Commit() and Rollback() refuse to run
 * without a session. The transaction state is tracked here in inTransaction_, and the data sets
 * are told when rows they applied were not kept.
 */
#include "Connection.h"

#include <algorithm>

#include "DataError.h"
#include "DatabaseText.h"
#include "Query.h"
#include "TextUtil.h"

namespace data {

Connection::Connection(std::shared_ptr<Engine> engine, std::string name)
    : engine_(std::move(engine)), name_(std::move(name)) {
    if (!engine_) throw DataError("Conexão " + name_ + " sem mecanismo de banco de dados");
}

Connection::~Connection() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; the session is released below in any case.
    }
}

std::string Connection::DatabaseShown() const { return DatabaseText::Show(Database()); }

void Connection::SetDatabase(const DatabaseText& database) {
    params_.Set("Database", database.Text());
    database_ = database;
}

std::optional<DatabaseText> Connection::ReadDatabase() const {
    const std::string text = Database();
    // The kept value counts only while the parameter line still holds the same text, because
    // Params() or the string overload can change the line without touching database_.
    if (database_ && database_->Text() == text) return database_;
    if (Trim(text).empty()) return std::nullopt;
    return DatabaseText::Read(text);
}

void Connection::Open() {
    // A handler that uses the connection while it is connecting comes back here; connecting_ ends
    // that nested call, which would otherwise run BeforeConnect again without end.
    if (session_ || connecting_) return;
    connecting_ = true;
    try {
        if (BeforeConnect) BeforeConnect(*this);
        // The parameters are passed after BeforeConnect has run, so that handler can still change
        // them.
        session_ = engine_->Open(params_);
        if (AfterConnect) AfterConnect(*this);
    } catch (...) {
        connecting_ = false;
        session_.reset();
        // AfterConnect may have started a transaction before it failed, and that ended with the
        // session.
        inTransaction_ = false;
        throw;
    }
    connecting_ = false;
}

void Connection::Close() {
    if (!session_) return;
    // A copy: a data set's after-close handler may create or release others.
    for (Query* dataSet : std::vector<Query*>(dataSets_))
        if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) != dataSets_.end()) dataSet->Close();
    if (inTransaction_) {
        // Cleared before the engine is asked, so a failing rollback cannot leave the flag set on a
        // closed connection.
        inTransaction_ = false;
        try {
            session_->Rollback();
        } catch (...) {
            // Closing the session ends the transaction anyway.
        }
        for (Query* dataSet : dataSets_) dataSet->ForgetAppliedInTransaction();
    }
    session_.reset();
}

void Connection::Reconnect() {
    // A copy: closing a data set may create or release others.
    for (Query* dataSet : std::vector<Query*>(dataSets_))
        if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) != dataSets_.end() && dataSet->cursorStatement_)
            dataSet->Close();
    if (inTransaction_) {
        inTransaction_ = false;
        for (Query* dataSet : dataSets_) dataSet->ForgetAppliedInTransaction();
    }
    // A lost session has nothing to roll back: the server ended it.
    session_.reset();
    // Open() returns at once while a session exists, so the old one has to be released first.
    Open();
}

void Connection::RequireSession(const char* operation) const {
    if (!session_) throw DataError(std::string(operation) + ": a conexão " + name_ + " não está aberta");
}

void Connection::StartTransaction() {
    Open();
    if (inTransaction_) throw DataError("StartTransaction: a conexão " + name_ + " já tem uma transação aberta");
    session_->BeginTransaction();
    inTransaction_ = true;
}

void Connection::Commit() {
    RequireSession("Commit");
    if (!inTransaction_) throw DataError("Commit: a conexão " + name_ + " não tem transação aberta");
    session_->Commit();
    // Reached only when the engine accepted the commit; if it throws, the flag stays set and
    // Rollback() can still be called.
    inTransaction_ = false;
}

void Connection::Rollback() {
    RequireSession("Rollback");
    if (!inTransaction_) throw DataError("Rollback: a conexão " + name_ + " não tem transação aberta");
    inTransaction_ = false;
    // Rows applied inside the transaction are pending again, whatever the
    // engine answers.
    for (Query* dataSet : dataSets_) dataSet->ForgetAppliedInTransaction();
    session_->Rollback();
}

std::int64_t Connection::ExecSQL(const std::string& sql, const std::vector<Value>& values) {
    Query query(*this);
    query.SetSQLText(sql);
    const auto& params = query.Params();
    // The counts must match exactly: two values for three parameters raise here, before the
    // statement runs.
    if (values.size() != params.size())
        throw DataError("ExecSQL: " + std::to_string(values.size()) + " valores para " + std::to_string(params.size()) +
                        " parâmetros no comando: " + sql);
    for (std::size_t i = 0; i < values.size(); ++i) params[i]->SetValue(values[i]);
    return query.ExecSQL();
}

EngineSession& Connection::Session() {
    // The reference returned below is valid only until Close() or Reconnect() releases the
    // session.
    Open();
    return *session_;
}

}  // namespace data
