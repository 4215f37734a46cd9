/*
 * Builds two SQL scripts, one for Oracle and one for PostgreSQL, by walking the same tables,
 * indexes and sequences and keeping those erp::IsModuleObject accepts. Each script is one growing
 * string in dependency order: tables with their keys, indexes, sequences, then grants, since a
 * grant fails if its object is not there yet. Oracle's statements are worded here, while
 * PostgreSQL's table, key, index and sequence statements come from the erp functions. Nothing is
 * executed and no state is kept between calls.
 */
#include "DdlScript.h"

#include <set>

#include "ColumnTypes.h"
#include "Schema.h"
#include "ServerSchema.h"
#include "TextUtil.h"

namespace app {

namespace {

std::string Upper(std::string_view name) { return data::UpperAscii(std::string(name)); }

std::string OracleName(std::string_view schema, std::string_view name) { return Upper(schema) + "." + Upper(name); }

// The separator goes in only once the list has text: id and nome give "ID, NOME". No columns give
// an empty string, which neither a key nor an index accepts, so callers need at least one.
std::string OracleColumnList(const std::vector<std::string_view>& columns) {
    std::string list;
    for (const auto column : columns) list += (list.empty() ? "" : ", ") + Upper(column);
    return list;
}

// A VARCHAR2 counts characters, so that a text the screens take (accented
// letters are two bytes in UTF-8) fits whatever the database's
// NLS_LENGTH_SEMANTICS; the other types stand as the description declares them.
std::string OracleScriptType(std::string_view declared) {
    const engine::ColumnType type = engine::ParseColumnType(std::string(declared));
    // VARCHAR2(60) becomes VARCHAR2(60 CHAR). The test is anchored at the start and ignores case;
    // a type whose `characters` flag is set, or one such as CLOB or NUMBER(10,2), goes through
    // unchanged.
    if (type.kind == engine::ColumnType::Kind::Text && !type.characters && Upper(declared).rfind("VARCHAR2", 0) == 0)
        return "VARCHAR2(" + std::to_string(type.length) + " CHAR)";
    return std::string(declared);
}

std::string OracleCreateTable(const erp::TableDefinition& table) {
    std::string sql = "CREATE TABLE " + OracleName(table.schema, table.name) + " (\n";
    for (const auto& column : table.columns) {
        sql += "  " + Upper(column.name) + " " + OracleScriptType(column.type);
        if (!column.nullable) sql += " NOT NULL";
        // The comma is right even after the last column, because the primary key constraint
        // follows.
        sql += ",\n";
    }
    return sql + "  CONSTRAINT PK_" + Upper(table.name) + " PRIMARY KEY (" + OracleColumnList(table.primaryKey) +
           ")\n);\n";
}

const char* const kHeader =
    "-- Objetos próprios do módulo Integração NeoGrid - Mtrix: as integrações, seus produtos e filiais\n"
    "-- e o histórico das execuções, com chaves, índices, sequências e os direitos do papel KORAX_USER,\n"
    "-- sob o qual o módulo executa os seus comandos.\n";

}  // namespace

std::string OracleStoreScript() {
    std::string script = kHeader;
    script +=
        "-- Oracle (SQL*Plus), nos esquemas do ERP, que já existem; rode como um usuário que crie tabelas,\n"
        "-- índices e sequências nesses esquemas e conceda direitos sobre eles.\n";
    // The blank line goes before each table, so the filter must stay ahead of it or skipped tables
    // would leave gaps.
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name)) script += "\n" + OracleCreateTable(table);
    script += "\n";
    for (const auto& index : erp::Indexes())
        if (erp::IsModuleObject(index.name))
            script += "CREATE INDEX " + OracleName(index.schema, index.name) + " ON " +
                      OracleName(index.schema, index.table) + " (" + OracleColumnList(index.columns) + ");\n";
    script += "\n";
    for (const auto& sequence : erp::Sequences())
        if (erp::IsModuleObject(sequence.name))
            script += "CREATE SEQUENCE " + OracleName(sequence.schema, sequence.name) + " START WITH " +
                      std::to_string(sequence.start) + ";\n";
    script += "\n";
    // Upper case like the other Oracle names here; the PostgreSQL script asks
    // erp::ServerUserRoleName for its own spelling.
    const std::string role = Upper(erp::kServerUserRole);
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name))
            script += "GRANT " + std::string(erp::kServerTableRights) + " ON " + OracleName(table.schema, table.name) +
                      " TO " + role + ";\n";
    // On Oracle a sequence's NEXTVAL needs SELECT on it.
    for (const auto& sequence : erp::Sequences())
        if (erp::IsModuleObject(sequence.name))
            script += "GRANT SELECT ON " + OracleName(sequence.schema, sequence.name) + " TO " + role + ";\n";
    return script;
}

std::string PostgresStoreScript() {
    std::string script = kHeader;
    script +=
        "-- PostgreSQL (psql), como o criar-banco os cria num servidor; rode como o dono do ERP (ou um\n"
        "-- superusuário), num banco onde o papel korax_user já exista.\n";
    // A set, so several tables in one schema give a single CREATE SCHEMA, and the sorted order
    // keeps the script the same from run to run.
    std::set<std::string> schemas;
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name)) schemas.insert(std::string(table.schema));
    for (const auto& schema : schemas) script += "CREATE SCHEMA IF NOT EXISTS " + erp::ServerSchemaName(schema) + ";\n";
    // The key is a separate statement in PostgreSQL's script, so it must follow its table; the ";"
    // after each is added here.
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name))
            script += "\n" + erp::CreateServerTableSql(table) + ";\n" + erp::AddServerPrimaryKeySql(table) + ";\n";
    script += "\n";
    for (const auto& index : erp::Indexes())
        if (erp::IsModuleObject(index.name)) script += erp::CreateServerIndexSql(index) + ";\n";
    script += "\n";
    // The script inserts no rows, so numbering begins at the described start.
    for (const auto& sequence : erp::Sequences())
        if (erp::IsModuleObject(sequence.name))
            script += erp::CreateServerSequenceSql(sequence, sequence.start) + ";\n";
    script += "\n";
    const std::string role = erp::ServerUserRoleName();
    // In PostgreSQL rights on a table are of no use to a role without USAGE on its schema.
    for (const auto& schema : schemas)
        script += "GRANT USAGE ON SCHEMA " + erp::ServerSchemaName(schema) + " TO " + role + ";\n";
    for (const auto& table : erp::Tables())
        if (erp::IsModuleObject(table.name))
            script += "GRANT " + std::string(erp::kServerTableRights) + " ON " +
                      erp::ServerObjectName(table.schema, table.name) + " TO " + role + ";\n";
    // The SEQUENCE keyword is needed because a plain ON names a table.
    for (const auto& sequence : erp::Sequences())
        if (erp::IsModuleObject(sequence.name))
            script += "GRANT " + std::string(erp::kServerSequenceRights) + " ON SEQUENCE " +
                      erp::ServerObjectName(sequence.schema, sequence.name) + " TO " + role + ";\n";
    return script;
}

}  // namespace app
