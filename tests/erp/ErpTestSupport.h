#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

// Test statements name ERP tables as {schema.table}; this puts the quoted
// SQLite name of each in its place.
std::string WithPhysicalNames(const std::string& sql);

// An open SQLite database file for the ERP tests, closed when it goes.
class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~TestDatabase() { sqlite3_close(db_); }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    sqlite3* Handle() const { return db_; }

    // The first column of the first row, as a whole number (0 when there is no row or it is null).
    std::int64_t Integer(const std::string& text) const {
        const std::string sql = WithPhysicalNames(text);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " em " + sql);
        }
        std::int64_t value = 0;
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

    void Execute(const std::string& text) const {
        const std::string sql = WithPhysicalNames(text);
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " em " + sql);
        }
    }

    // A checksum of every table's content, rows in storage order.
    std::map<std::string, std::uint64_t> TableChecksums() const;

private:
    sqlite3* db_ = nullptr;
};
