#pragma once

#include <string>
#include <string_view>

namespace erp {

// The SQLite object that holds the Oracle object `schema.name` of the ERP
// database: "korax_ven.produto" lives in the SQLite table "korax_ven__produto".
// Every table and index of the ERP database is named through this one function.
std::string PhysicalTableName(std::string_view schema, std::string_view table);

// Quotes an SQLite identifier, so that any physical name can be spliced into
// generated statements.
std::string QuoteIdentifier(std::string_view identifier);

}  // namespace erp
