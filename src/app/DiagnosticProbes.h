#pragma once

#include <string_view>
#include <vector>

namespace app {

// How the diagnostic reaches each ERP routine the module calls: a call that
// changes nothing (company 0 is "none chosen", as at the module's logon),
// in the Oracle dialect, through the module's connection.
struct RoutineProbe {
    std::string_view routine;  // dotted, upper-case
    std::string_view statement;
    bool block = false;  // a PL/SQL call, run as one; else a query
};
const std::vector<RoutineProbe>& RoutineProbes();

// What the module writes in its own tables: the console's editor keeps the
// integrations with their products and branches (insert, change, remove);
// the run appends a history row, and removes it when its files could not be
// put in place.
struct ModuleWrite {
    std::string_view table;  // the module table's name (schema korax_ven)
    std::vector<std::string_view> rights;
};
const std::vector<ModuleWrite>& ModuleWrites();

}  // namespace app
