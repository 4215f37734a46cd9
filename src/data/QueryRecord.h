#pragma once

#include <string>
#include <vector>

#include "Query.h"

namespace data {

// One row of a buffered data set, with what the change log needs to know of it.
struct Query::Record {
    enum class Status { Unchanged, Inserted, Modified, Deleted };

    std::vector<Value> values;
    std::vector<Value> original;  // kept from the first change on
    Status status = Status::Unchanged;
    bool inLog = false;
    bool applied = false;               // written to the database, not yet committed
    bool appliedInTransaction = false;  // ... inside a transaction still open
    std::string error;                  // why the last apply failed
};

}  // namespace data
