#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "SqliteStatement.h"

namespace erp {

// A prepared INSERT into one table of the ERP schema, for bulk loading: the
// columns are checked against the schema definition once, then each row is
// bound and stepped on the same statement.
class TableInserter {
public:
    TableInserter(sqlite3* db, std::string_view schema, std::string_view table, std::vector<std::string_view> columns);

    // Values in the order of the columns given at construction.
    void Insert(std::initializer_list<data::SqlValue> values);

private:
    data::SqliteStatement statement_;
    std::size_t columnCount_;
};

}  // namespace erp
