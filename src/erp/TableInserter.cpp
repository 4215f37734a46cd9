/*
 * Builds an INSERT with one parameter per column and runs it once for each row on a single
 * prepared statement. Table and column names are looked up in the schema definition while the
 * constructor builds the SQL, so an unknown name raises ErpError before anything is prepared.
 * After that, Insert checks only the number of values.
 */
#include "TableInserter.h"
#include "TextUtil.h"

#include "ErpError.h"
#include "PhysicalNames.h"
#include "Schema.h"

namespace erp {

namespace {

std::string InsertSql(std::string_view schema, std::string_view table, const std::vector<std::string_view>& columns) {
    const TableDefinition* definition = FindTable(schema, table);
    if (definition == nullptr) {
        throw ErpError("Tabela inexistente no esquema do ERP: " + std::string(schema) + "." + std::string(table));
    }
    std::string names;
    std::string marks;
    for (const auto column : columns) {
        if (FindColumn(*definition, column) == nullptr) {
            throw ErpError("Coluna inexistente em " + std::string(schema) + "." + std::string(table) + ": " +
                           std::string(column));
        }
        // The two lists grow together, so three columns end as three names and "?, ?, ?".
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += data::QuoteIdentifier(column);
        marks += "?";
    }
    return "INSERT INTO " + data::QuoteIdentifier(PhysicalTableName(schema, table)) + " (" + names + ") VALUES (" +
           marks + ")";
}

}  // namespace

TableInserter::TableInserter(sqlite3* db, std::string_view schema, std::string_view table,
                             std::vector<std::string_view> columns)
    : statement_(db, InsertSql(schema, table, columns)), columnCount_(columns.size()) {}

void TableInserter::Insert(std::initializer_list<data::SqlValue> values) {
    if (values.size() != columnCount_) {
        throw ErpError("Número de valores diferente do número de colunas na inclusão");
    }
    // SQLite numbers parameters from 1, so the first value goes to parameter 1.
    int index = 1;
    for (const auto& value : values) statement_.Bind(index++, value);
    statement_.Step();
    // Readies the statement for the next row; SQLite refuses new bindings on one that was stepped
    // and not reset.
    statement_.Reset();
}

}  // namespace erp
