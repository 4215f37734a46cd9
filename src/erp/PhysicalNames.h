#pragma once

#include <string>
#include <string_view>

namespace erp {

// The SQLite object that holds the Oracle object `schema.name` of the ERP
// database: "korax_ven.produto" lives in the SQLite table "korax_ven__produto".
// Every table and index of the ERP database is named through this one function.
std::string PhysicalTableName(std::string_view schema, std::string_view table);

}  // namespace erp
