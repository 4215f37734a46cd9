#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "Field.h"

namespace data {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What changed in a data set, for data-aware controls and grid models.
enum class DataSetChangeKind {
    Opened,  // fields and rows are new
    Closed,
    Scrolled,      // the current row moved
    StateChanged,  // browse / edit / insert
    FieldChanged,  // a value of the current row (field index given)
    RowsChanged,   // rows were added, removed or restored
};

struct DataSetChange {
    DataSetChangeKind kind;
    int field = -1;
};

// How the generated UPDATE and DELETE identify a row.
enum class UpdateMode {
    WhereKeyOnly,  // the fields with the key role (all "in where" fields when none has it)
    WhereAll,      // every field with the "in where" role
};

struct UpdateOptions {
    // Table written by the generated statements; empty: the first table after
    // the statement's FROM.
    std::string updateTableName;
    // Fields given the key role when the data set opens ("A;B").
    std::string keyFields;
    UpdateMode mode = UpdateMode::WhereKeyOnly;
    // Refuse to post a row whose required field is null.
    bool checkRequired = true;
    // An UPDATE or DELETE must change exactly one row.
    bool countUpdatedRecords = true;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields match by prefix
};

// A data set over one statement: parameters, fields, navigation, editing and
// cached updates. The connection must outlive it.
class Query {
public:
    explicit Query(Connection& connection, std::string name = "Query");
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const std::string& Name() const { return name_; }
    Connection& GetConnection() const { return connection_; }

    // The statement as text lines. Changing it closes the data set; parameter
    // values of names that remain are kept.
    const std::vector<std::string>& SQL() const { return sql_; }
    void SetSQL(std::vector<std::string> lines);
    void SetSQLText(const std::string& text);
    void AddSQL(const std::string& line);
    void DeleteSQLFrom(std::size_t line);
    void ClearSQL() { SetSQL({}); }
    std::string SQLText() const;

    const std::vector<std::unique_ptr<Param>>& Params() const { return params_; }
    Param& ParamByName(const std::string& name);
    Param* FindParam(const std::string& name);

    // Reading mode that keeps only the current row: for reading large
    // results once, front to back. Set it while the data set is closed.
    void SetUnidirectional(bool on);
    bool Unidirectional() const { return unidirectional_; }

    void SetCachedUpdates(bool on);
    bool CachedUpdates() const { return cachedUpdates_; }
    UpdateOptions& Options() { return options_; }

    void Open();
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }
    bool Active() const { return state_ != DataSetState::Inactive; }
    // Runs a statement that returns no rows; returns the rows it changed.
    std::int64_t ExecSQL();
    std::int64_t RowsAffected() const { return rowsAffected_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field& Fields(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    Field& FieldByName(const std::string& name) const;
    Field* FindField(const std::string& name) const;

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // 1-based position of the current row; 0 with no row.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const;
    // A value of visible row `row` (0-based) without moving to it, for grids;
    // the row being edited shows its pending values. Not in unidirectional mode.
    const Value& RowValue(int row, int field) const;
    bool Locate(const std::string& fieldNames, const std::vector<Value>& values, LocateOptions options = {});

    DataSetState State() const { return state_; }
    // The current row is being inserted or edited (not yet posted).
    bool Editing() const { return state_ == DataSetState::Insert || state_ == DataSetState::Edit; }
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending change when the row was modified, cancels it otherwise.
    void CheckBrowseMode();

    bool UpdatesPending() const { return !changeLog_.empty(); }
    // Applies the pending changes in the order they were made; returns the
    // number of rows that failed. Stops when more than `maxErrors` failed
    // (-1: no limit). Failed rows keep their change and their error text.
    int ApplyUpdates(int maxErrors = -1);
    // Forgets the applied changes: the rows become plain rows.
    void CommitUpdates();
    // Undoes every cached change: inserted rows go, modified rows get their
    // old values back, deleted rows return.
    void CancelUpdates();
    // Error texts of the rows that failed at the last ApplyUpdates.
    std::vector<std::string> UpdateErrors() const;

    using Event = std::function<void(Query&)>;
    Event BeforeOpen, AfterOpen, AfterClose, BeforeInsert, AfterInsert, OnNewRecord, BeforeEdit, AfterEdit, BeforePost,
        AfterPost, AfterCancel, BeforeDelete, AfterDelete, AfterScroll;

    int Subscribe(std::function<void(const DataSetChange&)> listener);
    void Unsubscribe(int id);

private:
    friend class Field;
    friend class Connection;
    friend class UpdateStatementBuilder;
    struct Record;

    const Value& CurrentValue(int index) const;
    static const Value& NullValue();
    const std::vector<Value>& RecordValues(int visibleRow) const;
    const Value& OldValueOf(int index) const;
    void SetFieldValue(int index, Value value);

    void ParamsFromText();
    std::unique_ptr<EngineStatement> PrepareAndBind();
    void BuildFields(const EngineStatement& statement, const std::vector<Value>* firstRow);
    void FetchAll(EngineStatement& statement);
    void ReadRow(EngineStatement& statement, std::vector<Value>& into) const;
    void RequireBrowsable(const char* operation) const;
    void RequireEditable(const char* operation) const;
    void RequireEditing(const char* operation) const;
    void RebuildVisible();
    void Scrolled();
    void Notify(DataSetChangeKind kind, int field = -1);
    void AddToLog(Record& record);
    void ApplyRecord(Record& record);
    void AcceptRecord(Record& record);
    void ForgetAppliedInTransaction();
    std::string UpdateTable() const;
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailOnStatement(const std::exception& error, const std::string& sql) const;

    Connection& connection_;
    std::string name_;
    std::vector<std::string> sql_;
    std::vector<std::unique_ptr<Param>> params_;
    std::vector<std::unique_ptr<Field>> fields_;
    bool unidirectional_ = false;
    bool cachedUpdates_ = false;
    UpdateOptions options_;
    DataSetState state_ = DataSetState::Inactive;
    std::int64_t rowsAffected_ = 0;

    // Buffered mode: every row, deleted ones included, in display order.
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<Record*> visible_;
    std::vector<Record*> changeLog_;
    int cursor_ = -1;
    // Forward-only mode: the open statement and its current row.
    std::unique_ptr<EngineStatement> cursorStatement_;
    std::vector<Value> currentRow_;
    bool bof_ = true;
    bool eof_ = true;

    // Edit and insert state: the row being changed and its new values.
    Record* editing_ = nullptr;
    std::vector<Value> editBuffer_;

    int nextListenerId_ = 0;
    std::vector<std::pair<int, std::function<void(const DataSetChange&)>>> listeners_;
};

// Read for every field of every row: kept inline.
inline const Value& Query::CurrentValue(int index) const {
    const auto i = static_cast<std::size_t>(index);
    if (editing_) return editBuffer_[i];
    if (unidirectional_) return cursor_ < 0 ? NullValue() : currentRow_[i];
    if (cursor_ < 0) return NullValue();
    return RecordValues(cursor_)[i];
}

inline const Value& Field::GetValue() const { return query_.CurrentValue(index_); }

}  // namespace data
