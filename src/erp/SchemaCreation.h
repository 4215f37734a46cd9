#pragma once

#include <cstdint>
#include <string>

#include "Schema.h"

struct sqlite3;

namespace erp {

// SQLite DDL for one definition. Declared types keep the Oracle spelling
// (NUMBER(15,2), VARCHAR2(60), DATE, CLOB), which gives NUMBER and DATE
// columns numeric affinity and VARCHAR2 and CLOB columns text affinity.
std::string CreateTableSql(const TableDefinition& table);
std::string CreateIndexSql(const IndexDefinition& index);

// Creates every table and index of the ERP database in an open database,
// all or nothing, and stores the single row of korax.config_korax.
// Sequences are not created here (see Sequences()).
void CreateSchema(sqlite3* db);

// The first value a sequence must hand out so as not to repeat a key already
// stored in the column it feeds.
std::int64_t FirstFreeKey(sqlite3* db, const SequenceDefinition& sequence);

}  // namespace erp
