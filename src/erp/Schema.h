#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The ERP database described as data: every table with its columns (Oracle
// types spelled as Oracle declares them), primary key, the indexes that keep
// the module's joins from scanning large tables, and the sequences.
namespace erp {

struct ColumnDefinition {
    std::string_view name;
    std::string_view type;  // NUMBER(p), NUMBER(p,s), VARCHAR2(n), DATE, CLOB
    bool nullable = true;
};

struct TableDefinition {
    std::string_view schema;
    std::string_view name;
    std::vector<ColumnDefinition> columns;
    std::vector<std::string_view> primaryKey;
};

struct IndexDefinition {
    std::string_view schema;
    std::string_view name;
    std::string_view table;  // in the same schema
    std::vector<std::string_view> columns;
};

// A sequence and the key column it feeds, so that whoever creates it can
// start it past the keys already stored.
struct SequenceDefinition {
    std::string_view schema;
    std::string_view name;
    std::int64_t start = 1;
    std::string_view keyTable;  // in the same schema
    std::string_view keyColumn;
};

const std::vector<TableDefinition>& Tables();
const std::vector<IndexDefinition>& Indexes();
const std::vector<SequenceDefinition>& Sequences();

// Looks a table up without regard to case; nullptr when there is none.
// Whether a table, index or sequence is the module's own (its integrations,
// their products and branches, and the run history) rather than the ERP's:
// the module names every object it adds after itself ("neogrid"), and no
// object of the ERP carries that word (the ERP's column
// korax_fis.empresa.utiliza_integracao_neogrid is a column, not an object).
bool IsModuleObject(std::string_view name);

const TableDefinition* FindTable(std::string_view schema, std::string_view table);
// The column of `table` named `column` (any case); nullptr when there is none.
const ColumnDefinition* FindColumn(const TableDefinition& table, std::string_view column);

}  // namespace erp
