#include <sqlite3.h>

#include "OracleError.h"
#include "SchemaNaming.h"
#include "SessionContext.h"
#include "SqliteStatement.h"
#include "TextUtil.h"

namespace engine {

// A statement SQLite cannot prepare or run (the database locked, the
// sequence table missing) raises its own error: it never reads as "no such
// sequence".
bool SequenceExists(sqlite3* db, const std::string& name) {
    data::SqliteStatement stmt(db, "SELECT 1 FROM " + data::QuoteIdentifier(kSequenceTable) + " WHERE NAME = ?1");
    stmt.Bind(1, name);
    return stmt.Step();
}

std::int64_t NextSequenceValue(SessionContext& context, const std::string& name) {
    data::SqliteStatement stmt(context.db,
                               "UPDATE " + data::QuoteIdentifier(kSequenceTable) +
                                   " SET LAST_VALUE = LAST_VALUE + INCREMENT_BY WHERE NAME = ?1 RETURNING LAST_VALUE");
    stmt.Bind(1, name);
    if (!stmt.Step()) ThrowOracle(2289, "sequence does not exist: " + name);
    const std::int64_t value = sqlite3_column_int64(stmt.Handle(), 0);
    while (stmt.Step()) {
    }
    context.currentValues[name] = value;
    return value;
}

}  // namespace engine
