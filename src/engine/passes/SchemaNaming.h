#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How Oracle's objects live in the one SQLite database file. This is the one
// place that decides it; the ERP database layer creates its objects with these
// helpers and the engine finds them the same way.
//
// - A table or view SCHEMA.NAME is the SQLite table "schema__name": both
//   names in lower case joined by two underscores (korax_ven.produto is
//   "korax_ven__produto"); an unqualified NAME is the table "name". The ERP
//   database layer names its tables the same way (erp::PhysicalTableName).
//   The engine reports a column's origin table in Oracle's own spelling,
//   "KORAX_VEN.PRODUTO" (OracleTableName).
// - Columns keep their Oracle names; SQLite matches them without regard to
//   case, as Oracle does for unquoted names.
// - DATE columns are declared DATE and hold the date as days since 1899-12-30
//   (REAL, the time of day as the fraction); NUMBER(p) / NUMBER(p,s) columns
//   are declared as such and hold SQLite integers or doubles. Empty text is
//   never stored: Oracle has no empty string, it is NULL.
// - A sequence SCHEMA.NAME is a row of the table "engine__sequences" (NAME is
//   the upper-cased dotted name, LAST_VALUE the value last handed out,
//   INCREMENT_BY the step). NEXTVAL updates that row inside the caller's
//   transaction, so unlike Oracle a rollback hands the values out again.
namespace engine {

// The SQLite table that holds the Oracle table or view named by `parts`
// ({"KORAX_VEN", "PRODUTO"} gives korax_ven__produto).
std::string SqliteTableName(const std::vector<std::string>& parts);
// The Oracle name of an SQLite table (korax_ven__produto gives KORAX_VEN.PRODUTO).
std::string OracleTableName(const std::string& sqliteTable);
// Upper-cased, trimmed dotted name, as sequences are kept ("KORAX_VEN.SQ_X").
std::string SequenceKey(const std::string& dottedName);

inline constexpr const char* kSequenceTable = "engine__sequences";

// Plain SQLite statements for the ERP database layer.
std::string CreateSequenceTableSql();
// A sequence whose first NEXTVAL is `start`.
std::string CreateSequenceSql(const std::string& dottedName, std::int64_t start = 1, std::int64_t increment = 1);

}  // namespace engine
