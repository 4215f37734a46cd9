#include "SchemaCreation.h"
#include "TextUtil.h"

#include <sqlite3.h>

#include <algorithm>

#include "ErpError.h"
#include "PhysicalNames.h"
#include "SqliteStatement.h"

namespace erp {

namespace {

std::string QuotedTable(std::string_view schema, std::string_view table) {
    return data::QuoteIdentifier(PhysicalTableName(schema, table));
}

std::string ColumnList(const std::vector<std::string_view>& columns) {
    std::string list;
    for (const auto column : columns) {
        if (!list.empty()) list += ", ";
        list += data::QuoteIdentifier(column);
    }
    return list;
}

}  // namespace

std::string CreateTableSql(const TableDefinition& table) {
    std::string sql = "CREATE TABLE " + QuotedTable(table.schema, table.name) + " (";
    for (const auto& column : table.columns) {
        sql += data::QuoteIdentifier(column.name) + " " + std::string(column.type);
        if (!column.nullable) sql += " NOT NULL";
        sql += ", ";
    }
    sql += "PRIMARY KEY (" + ColumnList(table.primaryKey) + "))";
    return sql;
}

std::string CreateIndexSql(const IndexDefinition& index) {
    return "CREATE INDEX " + QuotedTable(index.schema, index.name) + " ON " + QuotedTable(index.schema, index.table) +
           " (" + ColumnList(index.columns) + ")";
}

void CreateSchema(sqlite3* db) {
    data::ExecuteSql(db, "SAVEPOINT criar_esquema_erp");
    try {
        for (const auto& table : Tables()) data::ExecuteSql(db, CreateTableSql(table));
        for (const auto& index : Indexes()) data::ExecuteSql(db, CreateIndexSql(index));
        data::ExecuteSql(db, "INSERT INTO " + QuotedTable("korax", "config_korax") +
                                 " (id_config_korax, nome_sistema, versao_banco) VALUES (1, 'KORAX ERP', '7.0')");
        data::ExecuteSql(db, "RELEASE criar_esquema_erp");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO criar_esquema_erp; RELEASE criar_esquema_erp", nullptr, nullptr, nullptr);
        throw;
    }
}

std::int64_t FirstFreeKey(sqlite3* db, const SequenceDefinition& sequence) {
    data::SqliteStatement highest(db, "SELECT max(" + data::QuoteIdentifier(sequence.keyColumn) + ") FROM " +
                                          QuotedTable(sequence.schema, sequence.keyTable));
    if (!highest.Step() || sqlite3_column_type(highest.Handle(), 0) == SQLITE_NULL) return sequence.start;
    return std::max<std::int64_t>(sequence.start, sqlite3_column_int64(highest.Handle(), 0) + 1);
}

}  // namespace erp
