/*
 * Steps a prepared SQLite statement and gives its columns, values and errors in the form the
 * engine expects. The constructor settles each column's type once, and later reads use it to ask
 * for a date where one is due. Start puts the statement's clock in the context shared with the
 * session's SQLite functions, so it must run before the first NextRow. NextRow drives the
 * statement and keeps the count of changed rows when a write ends.
 */
#include "SqliteTargetStatement.h"

#include "SchemaNaming.h"
#include "SqliteEngine.h"
#include "SqliteErrorRules.h"
#include "SqliteValues.h"
#include "TextUtil.h"

namespace engine {

SqliteTargetStatement::SqliteTargetStatement(TranslatingSession& session, SessionContext& context,
                                             std::shared_ptr<const Translation> translation, sqlite3_stmt* stmt,
                                             std::string oracleSql)
    : TranslatedStatement(session, std::move(translation), std::move(oracleSql)), context_(context), stmt_(stmt) {
    const auto& columns = Translated().columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const char* declared = sqlite3_column_decltype(stmt_, static_cast<int>(i));
        data::FieldType type = declared ? data::FieldTypeOfDeclared(declared) : data::FieldType::Unknown;
        // An expression has no declared type, so the translation's type fills in; a declared type
        // that FieldTypeOfDeclared knows wins over it. What neither settles stays Unknown.
        if (type == data::FieldType::Unknown) {
            switch (columns[i].type) {
                case ValueType::Date: type = data::FieldType::DateTime; break;
                case ValueType::Text: type = data::FieldType::Text; break;
                default: break;
            }
        }
        types_.push_back(type);
        const std::string upper = declared ? data::UpperAscii(declared) : std::string();
        // Matched anywhere in the declared type, so NCLOB counts as well; an expression has no
        // declared type and is not marked as a large object.
        largeObjects_.push_back(upper.find("CLOB") != std::string::npos || upper.find("BLOB") != std::string::npos);
    }
}

// The statement owns the handle it was given, so it is finalized here and nowhere else.
SqliteTargetStatement::~SqliteTargetStatement() { sqlite3_finalize(stmt_); }

void SqliteTargetStatement::BindChecked(int index, const data::Value& value) {
    // Oracle has no empty string: '' is NULL.
    if (data::BindSqliteValue(stmt_, index + 1, value, true) != SQLITE_OK)
        throw data::EngineError("Falha ao associar o parâmetro " + ParameterName(index) + ": " +
                                sqlite3_errmsg(context_.db));
}

void SqliteTargetStatement::Start(double statementClock) { context_.statementClock = statementClock; }

bool SqliteTargetStatement::NextRow() {
    const StatementKind kind = Translated().kind;
    int rc = sqlite3_step(stmt_);
    // The call is run to its end at once and its rows are discarded. An error met on the way ends
    // the loop and reaches the error path below.
    if (rc == SQLITE_ROW && kind == StatementKind::Call) {
        // A routine call gives no rows; an error after its first one still counts.
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) return false;
    }
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        // sqlite3_changes64 keeps the figure of the last INSERT, UPDATE or DELETE on the
        // connection, so a select would otherwise report rows it did not change.
        changes_ = kind == StatementKind::Select || kind == StatementKind::Call ? 0 : sqlite3_changes64(context_.db);
        return false;
    }
    // Copied first, because later calls on the connection may replace SQLite's message.
    const std::string message = sqlite3_errmsg(context_.db);
    sqlite3_reset(stmt_);
    Restart();
    throw SqliteErrorAsOracle(message, Executing());
}

void SqliteTargetStatement::ResetChecked() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

data::ColumnInfo SqliteTargetStatement::ColumnChecked(int index) const {
    data::ColumnInfo info;
    info.name = Translated().columns[static_cast<std::size_t>(index)].heading;
    info.type = types_[static_cast<std::size_t>(index)];
    info.largeObject = largeObjects_[static_cast<std::size_t>(index)];
    const char* table = sqlite3_column_table_name(stmt_, index);
    const char* column = sqlite3_column_origin_name(stmt_, index);
    // Both names are null for an expression, which then keeps an empty origin.
    if (table && column) {
        info.originTable = OracleTableName(table);
        info.originColumn = column;
        int notNull = 0;
        if (sqlite3_table_column_metadata(context_.db, sqlite3_column_database_name(stmt_, index), table, column,
                                          nullptr, nullptr, &notNull, nullptr, nullptr) == SQLITE_OK)
            info.notNull = notNull != 0;
    }
    return info;
}

void SqliteTargetStatement::ReadChecked(int index, data::Value& into) const {
    data::ReadSqliteColumn(stmt_, index, types_[static_cast<std::size_t>(index)] == data::FieldType::DateTime, true,
                           into);
}

void SqliteTargetStatement::ReadRow(std::vector<data::Value>& row) const {
    for (std::size_t i = 0; i < row.size(); ++i)
        data::ReadSqliteColumn(stmt_, static_cast<int>(i), types_[i] == data::FieldType::DateTime, true, row[i]);
}

}  // namespace engine
