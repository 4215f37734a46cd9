#pragma once

#include <filesystem>

namespace erp {

// Looks at `database` before a session opens it, reading only: raises
// ErpError naming the file when it does not exist, when another process
// keeps it locked past one wait ("banco ocupado por outro processo"), or when
// it is not an ERP database (an empty file, a file of another kind, a SQLite
// database without the ERP's tables).
void CheckErpDatabase(const std::filesystem::path& database);

}  // namespace erp
