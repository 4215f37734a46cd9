#include "ErpTestSupport.h"
#include "TextUtil.h"

#include <cstring>
#include <vector>

#include "PhysicalNames.h"

namespace {

// FNV-1a, 64 bits.
void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ULL;
    }
}

}  // namespace

std::string WithPhysicalNames(const std::string& sql) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = sql.find('{', at);
        const std::size_t close = open == std::string::npos ? open : sql.find('}', open);
        const std::size_t dot = close == std::string::npos ? close : sql.find('.', open);
        if (dot == std::string::npos || dot > close) break;
        out += sql.substr(at, open - at);
        out += data::QuoteIdentifier(
            erp::PhysicalTableName(sql.substr(open + 1, dot - open - 1), sql.substr(dot + 1, close - dot - 1)));
        at = close + 1;
    }
    return out + sql.substr(at);
}

std::map<std::string, std::uint64_t> TestDatabase::TableChecksums() const {
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);

    std::map<std::string, std::uint64_t> checksums;
    for (const auto& table : tables) {
        std::uint64_t hash = 14695981039346656037ULL;
        sqlite3_prepare_v2(db_, ("SELECT * FROM " + data::QuoteIdentifier(table) + " ORDER BY rowid").c_str(), -1,
                           &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
                const int type = sqlite3_column_type(stmt, column);
                Mix(hash, &type, sizeof type);
                if (type == SQLITE_INTEGER) {
                    const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
                    Mix(hash, &value, sizeof value);
                } else if (type == SQLITE_FLOAT) {
                    const double value = sqlite3_column_double(stmt, column);
                    Mix(hash, &value, sizeof value);
                } else if (type != SQLITE_NULL) {
                    Mix(hash, sqlite3_column_blob(stmt, column),
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
                }
            }
        }
        sqlite3_finalize(stmt);
        checksums[table] = hash;
    }
    return checksums;
}
