#pragma once

#include <string>
#include <vector>

namespace engine {

struct CatalogColumn {
    std::string name;      // as the table declares it
    std::string declared;  // its declared type ("NUMBER(10)", "VARCHAR2(4)", "DATE"), as written
};

// The columns of the SQLite tables, for expanding * and alias.* and for
// converting what INSERT and UPDATE store to each column's type.
class SchemaCatalog {
public:
    virtual ~SchemaCatalog() = default;
    // The columns of an SQLite table in their order; raises ORA-00942 when
    // there is no such table.
    virtual std::vector<CatalogColumn> Columns(const std::string& sqliteTable) = 0;
};

}  // namespace engine
