#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// One value bound to a statement parameter: null, integer, real or text.
// Text is viewed, not copied: it must outlive the statement's step.
class SqlValue {
public:
    SqlValue(std::nullptr_t) {}
    SqlValue(int value) : value_(std::int64_t{value}) {}
    SqlValue(std::int64_t value) : value_(value) {}
    SqlValue(double value) : value_(value) {}
    SqlValue(const char* value) : value_(std::string_view(value)) {}
    SqlValue(std::string_view value) : value_(value) {}
    SqlValue(const std::string& value) : value_(std::string_view(value)) {}
    template <typename T>
    SqlValue(const std::optional<T>& value) {
        if (value) *this = SqlValue(*value);
    }

    const std::variant<std::monostate, std::int64_t, double, std::string_view>& Get() const { return value_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string_view> value_;
};

// An open SQLite connection, closed when it goes: owned from the moment
// sqlite3_open_v2 hands it out, so no failure on the way leaks it.
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// A prepared SQLite statement, finalised when it goes. Every SQLite refusal
// raises EngineError with SQLite's message, the statement and SQLite's code.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds a value to the 1-based parameter `index`.
    void Bind(int index, const SqlValue& value);
    // Runs one step: true while it yields a row.
    bool Step();
    // Makes the statement ready for new bindings.
    void Reset();
    int ParameterCount() const;
    sqlite3_stmt* Handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements that return nothing (DDL, PRAGMA, BEGIN, ...); EngineError
// with SQLite's message when it refuses.
void ExecuteSql(sqlite3* db, const std::string& sql);

}  // namespace data
