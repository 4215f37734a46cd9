#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Schema.h"

namespace erp {

// The ERP schema on a PostgreSQL server, each Oracle object where the
// engine looks for it: KORAX_VEN.NOTA_FISCAL is table "nota_fiscal" of
// schema "korax_ven".

// The server's name of a table, sequence or index: "schema"."name", quoted.
std::string ServerObjectName(std::string_view schema, std::string_view name);
// A schema's quoted name.
std::string ServerSchemaName(std::string_view schema);
// A column's quoted name.
std::string ServerColumnName(std::string_view column);

// The distinct schemas of the ERP's tables and sequences.
std::vector<std::string> ServerSchemas();

// CREATE TABLE without its primary key (added after the rows are loaded),
// each column of its type on the server (engine::PostgresColumnType).
std::string CreateServerTableSql(const TableDefinition& table);
std::string AddServerPrimaryKeySql(const TableDefinition& table);
std::string CreateServerIndexSql(const IndexDefinition& index);
std::string CreateServerSequenceSql(const SequenceDefinition& sequence, std::int64_t start);

// The ERP's routines that the module's statements call on table columns, as
// server functions giving the embedded routines' answers.
std::string ServerRoutinesSql();

// The login role of KORAX$ADMIN and the role KORAX_USER on the server (the
// cluster's roles, shared by its databases).
inline constexpr const char* kServerAdminRole = "korax$admin";
inline constexpr const char* kServerUserRole = "korax_user";

// What KORAX_USER may do on each ERP table and sequence.
inline constexpr const char* kServerTableRights = "SELECT, INSERT, UPDATE, DELETE";
inline constexpr const char* kServerSequenceRights = "USAGE, SELECT, UPDATE";
// KORAX_USER's quoted name on the server.
std::string ServerUserRoleName();

// What KORAX_USER may do on every ERP table and sequence, and what
// KORAX$ADMIN reads before it takes the role (its logon and the role's
// password check).
std::string ServerGrantsSql();

}  // namespace erp
