#include "DatabaseLock.h"

#include <sqlite3.h>

#include "DatabaseCreation.h"
#include "ErpError.h"
#include "PasswordHash.h"
#include "PhysicalNames.h"
#include "TextUtil.h"

namespace erp {

namespace {

// The stored hash of `key` in the ERP table, or nothing when there is none.
std::optional<std::string> StoredHash(sqlite3* db, const char* table, const char* keyColumn, const char* key) {
    const std::string sql = "SELECT senha_hash FROM " + data::QuoteIdentifier(PhysicalTableName("korax", table)) +
                            " WHERE " + keyColumn + " = ?1";
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> hash;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_column_text(stmt, 0))
        hash = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return hash;
}

bool Matches(sqlite3* db, const char* table, const char* keyColumn, const char* key,
             const std::optional<std::string>& password) {
    if (!password) return true;
    const auto hash = StoredHash(db, table, keyColumn, key);
    return hash && VerifyPassword(*hash, *password);
}

}  // namespace

DatabaseLock::DatabaseLock(const std::filesystem::path& database) {
    if (sqlite3_open_v2(database.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "sem memória";
        sqlite3_close(db_);
        throw ErpError("Não foi possível abrir o banco " + database.string() + ": " + message);
    }
    // No busy timeout: a lock held by another process is a refusal, not a wait.
    // EXCLUSIVE also keeps out readers in the middle of a transaction; reading
    // the schema makes SQLite look at the file's header.
    const int rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    const int code = sqlite3_errcode(db_);
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw ErpError("O banco " + database.string() +
                       " está em uso por outro processo (transação aberta); nada foi alterado. "
                       "Tente de novo quando o outro processo terminar");
    if (code == SQLITE_NOTADB)
        throw ErpError("O arquivo " + database.string() + " não é um banco de dados SQLite; nada foi alterado");
    throw ErpError("Não foi possível bloquear o banco " + database.string() + ": " + message);
}

DatabaseLock::~DatabaseLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

bool DatabaseLock::KeepsPasswords(const std::optional<std::string>& rolePassword,
                                  const std::optional<std::string>& adminPassword) const {
    return Matches(db_, "papel", "nome_papel", "KORAX_USER", rolePassword) &&
           Matches(db_, "usuario", "nome_usuario", kAdminUser, adminPassword);
}

}  // namespace erp
