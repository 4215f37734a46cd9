#pragma once

#include <string>
#include <string_view>

namespace engine {

// The ERP's column types on a PostgreSQL server, both ways, from one table
// (OracleTypes.cpp): what a table is created with, and what the engine's
// catalogue reads back as the declared Oracle type its passes work with
// (ColumnTypes.h).

// The PostgreSQL type a column declared `oracleType` is created with:
// NUMBER(p,s) is numeric(p,s), VARCHAR2(n) and NVARCHAR2(n) varchar(n),
// NCHAR(n) char(n), DATE timestamp(0) (Oracle's DATE keeps whole seconds),
// CLOB text, BLOB bytea. Oracle's names are read in any letter case; any
// other type is returned as written (the server reads CHAR(n), INTEGER and
// FLOAT as its own character(n), integer and double precision).
std::string PostgresColumnType(std::string_view oracleType);

// The declared Oracle type of a server column, from its type as
// pg_catalog.format_type writes it and its comment. A varchar(n) counts
// bytes as VARCHAR2(n) does (the engine checks the bytes before the server
// checks the characters); an NVARCHAR2(n) or NCHAR(n) column, whose length
// counts characters, says so in its comment (PostgresTypeComment).
std::string OracleColumnType(std::string_view postgresType, std::string_view comment = {});

// The comment a server column needs for OracleColumnType to give back
// `oracleType`: the Oracle type itself when its PostgreSQL type stands for
// another Oracle type too (NVARCHAR2(n), NCHAR(n)); empty otherwise.
std::string PostgresTypeComment(std::string_view oracleType);

}  // namespace engine
