#include <sqlite3.h>

#include "OracleError.h"
#include "SchemaNaming.h"
#include "SessionContext.h"

namespace engine {

namespace {

// A statement for the length of one call, finalized on every path.
class ScopedStatement {
public:
    ScopedStatement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~ScopedStatement() { sqlite3_finalize(stmt_); }
    ScopedStatement(const ScopedStatement&) = delete;
    ScopedStatement& operator=(const ScopedStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

bool SequenceExists(sqlite3* db, const std::string& name) {
    ScopedStatement stmt(db, "SELECT 1 FROM " + QuoteSqlite(kSequenceTable) + " WHERE NAME = ?1");
    if (!stmt.get()) return false;
    sqlite3_bind_text(stmt.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

std::int64_t NextSequenceValue(SessionContext& context, const std::string& name) {
    ScopedStatement stmt(context.db, "UPDATE " + QuoteSqlite(kSequenceTable) +
                                         " SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 RETURNING LAST_VALUE");
    if (!stmt.get()) ThrowOracle(2289, "sequence does not exist: " + name);
    sqlite3_bind_text(stmt.get(), 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) ThrowOracle(2289, "sequence does not exist: " + name);
    if (rc != SQLITE_ROW)
        throw data::EngineError("Falha ao avançar a sequência " + name + ": " + sqlite3_errmsg(context.db));
    const std::int64_t value = sqlite3_column_int64(stmt.get(), 0);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    }
    context.currentValues[name] = value;
    return value;
}

}  // namespace engine
