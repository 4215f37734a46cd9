#include "DatabaseCheck.h"

#include <sqlite3.h>

#include "ErpError.h"
#include "LockWait.h"
#include "PhysicalNames.h"

namespace erp {

void CheckErpDatabase(const std::filesystem::path& database) {
    std::error_code error;
    if (!std::filesystem::exists(database, error)) throw ErpError("O banco " + database.string() + " não existe");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "sem memória";
        sqlite3_close(db);
        throw ErpError("Não foi possível abrir o banco " + database.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, data::kLockWaitMilliseconds);
    // The user table is the first one a session reads (the logon).
    const std::string sql = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                            PhysicalTableName("korax", "usuario") + "'";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const bool hasErpTables = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1;
    const int code = rc == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw ErpError("banco ocupado por outro processo: " + database.string());
    if (code == SQLITE_NOTADB || (code == SQLITE_OK && !hasErpTables))
        throw ErpError(database.string() + " não é um banco do ERP");
    if (code != SQLITE_OK) throw ErpError("Não foi possível ler o banco " + database.string() + ": " + message);
}

}  // namespace erp
