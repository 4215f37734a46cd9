#pragma once

#include <sqlite3.h>

#include "SchemaCatalog.h"

namespace engine {

// The columns of a table of an SQLite database, as the table declares them.
class SqliteCatalog : public SchemaCatalog {
public:
    explicit SqliteCatalog(sqlite3* db) : db_(db) {}

    std::vector<CatalogColumn> Columns(const std::string& table) override;

private:
    sqlite3* db_;
};

}  // namespace engine
