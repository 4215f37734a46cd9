#include "SqliteEngine.h"

#include <sqlite3.h>

#include "DataError.h"
#include "LockWait.h"
#include "ParameterList.h"
#include "SqliteStatement.h"
#include "SqliteValues.h"
#include "TextUtil.h"

namespace data {

namespace {

[[noreturn]] void Raise(sqlite3* db, const std::string& context) {
    throw EngineError(context + ": " + sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

class PlainStatement : public EngineStatement {
public:
    PlainStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {
        const int count = sqlite3_column_count(stmt_);
        declared_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const char* decl = sqlite3_column_decltype(stmt_, i);
            declared_.push_back(decl ? FieldTypeOfDeclared(decl) : FieldType::Unknown);
            const std::string upper = decl ? UpperAscii(decl) : std::string();
            largeObject_.push_back(upper.find("CLOB") != std::string::npos || upper.find("BLOB") != std::string::npos);
        }
    }
    ~PlainStatement() override { sqlite3_finalize(stmt_); }

    int ParameterCount() const override { return sqlite3_bind_parameter_count(stmt_); }

    std::string ParameterName(int index) const override {
        const char* name = sqlite3_bind_parameter_name(stmt_, index + 1);
        if (!name) return {};
        return name[0] == ':' || name[0] == '@' || name[0] == '$' ? name + 1 : name;
    }

    void Bind(int index, const Value& value) override {
        if (BindSqliteValue(stmt_, index + 1, value, false) != SQLITE_OK)
            Raise(db_, "Falha ao associar o parâmetro " + ParameterName(index));
    }

    bool Step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            return false;
        }
        const std::string message = sqlite3_errmsg(db_);
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_reset(stmt_);
        throw EngineError(message, code);
    }

    void Reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int ColumnCount() const override { return static_cast<int>(declared_.size()); }

    ColumnInfo Column(int index) const override {
        ColumnInfo info;
        info.name = sqlite3_column_name(stmt_, index);
        info.type = declared_[static_cast<std::size_t>(index)];
        info.largeObject = largeObject_[static_cast<std::size_t>(index)];
        const char* table = sqlite3_column_table_name(stmt_, index);
        const char* column = sqlite3_column_origin_name(stmt_, index);
        if (table && column) {
            info.originTable = table;
            info.originColumn = column;
            int notNull = 0;
            if (sqlite3_table_column_metadata(db_, sqlite3_column_database_name(stmt_, index), table, column, nullptr,
                                              nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
                info.notNull = notNull != 0;
        }
        return info;
    }

    void ReadColumn(int index, Value& into) const override {
        ReadSqliteColumn(stmt_, index, declared_[static_cast<std::size_t>(index)] == FieldType::DateTime, false, into);
    }

    void ReadRow(std::vector<Value>& row) const override {
        for (std::size_t i = 0; i < row.size(); ++i)
            ReadSqliteColumn(stmt_, static_cast<int>(i), declared_[i] == FieldType::DateTime, false, row[i]);
    }

    std::int64_t AffectedRows() const override { return changes_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::vector<FieldType> declared_;
    std::vector<bool> largeObject_;
    std::int64_t changes_ = 0;
};

class SqliteSession : public EngineSession {
public:
    explicit SqliteSession(SqliteConnection db) : connection_(std::move(db)), db_(connection_.get()) {}

    std::unique_ptr<EngineStatement> Prepare(const std::string& sql) override {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size() + 1), &stmt, &tail) != SQLITE_OK)
            Raise(db_, "Comando recusado");
        if (!stmt) throw EngineError("Comando vazio");
        auto statement = std::make_unique<PlainStatement>(db_, stmt);
        for (; tail && *tail; ++tail)
            if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
                throw EngineError(std::string("Mais de um comando no mesmo texto, a partir de: ") + tail);
        return statement;
    }

    void BeginTransaction() override { Exec("BEGIN"); }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() override { Exec("ROLLBACK"); }
    std::string LastError() const override { return sqlite3_errmsg(db_); }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Raise(db_, sql);
    }

    SqliteConnection connection_;
    sqlite3* db_;
};

}  // namespace

FieldType FieldTypeOfDeclared(const std::string& declaredType) {
    const std::string t = UpperAscii(declaredType);
    const auto has = [&](const char* part) { return t.find(part) != std::string::npos; };
    if (has("DATE") || has("TIME")) return FieldType::DateTime;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return FieldType::Text;
    if (has("BLOB") || has("RAW")) return FieldType::Blob;
    if (has("INT")) return FieldType::Integer;
    if (has("NUMBER") || has("NUMERIC") || has("DECIMAL")) {
        // NUMBER(p) and NUMBER(p,0) hold integers; NUMBER and NUMBER(p,s>0) decimals.
        const auto open = t.find('(');
        if (open == std::string::npos) return FieldType::Number;
        const auto comma = t.find(',', open);
        if (comma == std::string::npos) return FieldType::Integer;
        const auto scale = Trim(std::string_view(t).substr(comma + 1, t.find(')', comma) - comma - 1));
        return scale == "0" ? FieldType::Integer : FieldType::Number;
    }
    if (has("REAL") || has("FLOA") || has("DOUB")) return FieldType::Number;
    return FieldType::Unknown;
}

std::unique_ptr<EngineSession> SqliteEngine::Open(const ParameterList& parameters) {
    const std::string file = parameters.Value("Database");
    if (file.empty()) throw EngineError("Banco de dados SQLite não informado (parâmetro Database)");
    // One connection is only ever used by one thread at a time (the module's
    // user-interface thread), so SQLite need not lock it on every call.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (EqualsIgnoreCase(parameters.Value("OpenMode"), "Create")) flags |= SQLITE_OPEN_CREATE;
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
    SqliteConnection db(opened);  // closed on every path from here
    if (rc != SQLITE_OK)
        throw EngineError("Não foi possível abrir o banco " + file + ": " +
                          (db ? sqlite3_errmsg(db.get()) : "sem memória"));
    if (sqlite3_busy_timeout(db.get(), kLockWaitMilliseconds) != SQLITE_OK) Raise(db.get(), "Tempo de espera recusado");
    ExecuteSql(db.get(), "PRAGMA foreign_keys = ON");
    return std::make_unique<SqliteSession>(std::move(db));
}

}  // namespace data
