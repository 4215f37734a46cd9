#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Field.h"
#include "Query.h"

namespace data {

// A statement generated for one cached change, with its values to bind.
struct GeneratedStatement {
    std::string sql;
    std::vector<std::pair<std::string, Value>> params;  // names without the colon
    bool countsRows = false;                            // an UPDATE or DELETE, whose changed rows are checked
};

enum class RowChangeKind { Insert, Update, Delete };

// One cached change of a row, as the generator sees it.
struct RowChange {
    RowChangeKind kind;
    const std::vector<std::unique_ptr<Field>>& fields;
    const std::vector<Value>& current;
    const std::vector<Value>& original;
    // The engine reported the base table of at least one field: a field
    // without one is computed and never written nor compared.
    bool originsKnown;
};

// True when `originTable` (as an engine reports it; empty when unknown) names
// the update table: the table names match without regard to case, and so do
// the schemas when both carry one.
bool SameTable(const std::string& originTable, const std::string& updateTable);

// True when a field is a column of the update table: its origin names that
// table, or the engine reports no origins at all for the data set.
bool BelongsTo(const Field& field, const std::string& updateTable, bool originsKnown);

// Builds the INSERT, UPDATE or DELETE for `change` from the fields' roles:
// INSERT writes the non-null "in update" fields; UPDATE writes the changed
// "in update" fields (an empty sql when none changed); UPDATE and DELETE find
// the row by the original values of the key fields (WhereKeyOnly, falling back
// to the "in where" fields when none is key) or of all "in where" fields
// (WhereAll). Only columns of the update table take part. Throws DataError when
// the table name is not a plain name or no field can identify the row.
GeneratedStatement BuildUpdateStatement(const std::string& updateTable, UpdateMode mode, const RowChange& change);

}  // namespace data
