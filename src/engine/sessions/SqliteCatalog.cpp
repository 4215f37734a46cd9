#include "SqliteCatalog.h"

#include "OracleError.h"
#include "SqliteStatement.h"
#include "TextUtil.h"

namespace engine {

std::vector<CatalogColumn> SqliteCatalog::Columns(const std::string& table) {
    data::SqliteStatement stmt(db_, "PRAGMA table_info(" + data::QuoteIdentifier(table) + ")");
    std::vector<CatalogColumn> columns;
    while (stmt.Step()) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), 2));
        columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), 1)), type ? type : ""});
    }
    if (columns.empty()) ThrowOracle(942, "table or view does not exist: " + table);
    return columns;
}

}  // namespace engine
