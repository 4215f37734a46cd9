#include "PhysicalNames.h"

#include "SchemaNaming.h"
#include "TextUtil.h"

namespace erp {

// The engine decides where an Oracle name lives; the ERP database follows it.
std::string PhysicalTableName(std::string_view schema, std::string_view table) {
    return engine::SqliteTableName({std::string(schema), std::string(table)});
}

}  // namespace erp
