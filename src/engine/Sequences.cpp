#include <sqlite3.h>

#include "OracleError.h"
#include "SchemaNaming.h"
#include "SessionContext.h"

namespace engine {

namespace {

// A statement for the length of one call, finalized on every path. A
// statement SQLite cannot prepare (the database locked, the sequence table
// missing) raises its error: it never reads as "no such sequence".
class ScopedStatement {
public:
    ScopedStatement(sqlite3* db, const std::string& sql, const std::string& context) : db_(db), context_(context) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) Fail();
    }
    ~ScopedStatement() { sqlite3_finalize(stmt_); }
    ScopedStatement(const ScopedStatement&) = delete;
    ScopedStatement& operator=(const ScopedStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

    void BindText(int index, const std::string& text) {
        if (sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail();
    }
    // True for a row, false when done; SQLite's error otherwise.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail();
        return false;
    }

private:
    [[noreturn]] void Fail() const {
        throw data::EngineError("Falha " + context_ + ": " + sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
    }

    sqlite3* db_;
    std::string context_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

bool SequenceExists(sqlite3* db, const std::string& name) {
    ScopedStatement stmt(db, "SELECT 1 FROM " + QuoteSqlite(kSequenceTable) + " WHERE NAME = ?1",
                         "ao procurar a sequência " + name);
    stmt.BindText(1, name);
    return stmt.Step();
}

std::int64_t NextSequenceValue(SessionContext& context, const std::string& name) {
    ScopedStatement stmt(context.db,
                         "UPDATE " + QuoteSqlite(kSequenceTable) +
                             " SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 RETURNING LAST_VALUE",
                         "ao avançar a sequência " + name);
    stmt.BindText(1, name);
    if (!stmt.Step()) ThrowOracle(2289, "sequence does not exist: " + name);
    const std::int64_t value = sqlite3_column_int64(stmt.get(), 0);
    while (stmt.Step()) {
    }
    context.currentValues[name] = value;
    return value;
}

}  // namespace engine
