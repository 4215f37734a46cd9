#pragma once

#include <filesystem>
#include <string>

namespace data {
class Connection;
}

namespace sessiontest {

// Passwords the test database is created with.
inline const char* const kRolePassword = "PAPEL7TESTE";
inline const char* const kAdminPassword = "senha=admin";

// Creates the ERP database file `database` with these passwords, and the
// settings file holding them beside it. Returns the database file.
std::filesystem::path CreateDatabaseWithSettings(const std::filesystem::path& database, const std::string& rolePassword,
                                                 const std::string& adminPassword);

// Creates an ERP database in `folder` (settings file beside it) with two
// companies (1 and 2, the administrator permitted on 1 and 3), a supplier,
// an active and an inactive entity. Returns the database file.
std::filesystem::path CreateTestDatabase(const std::filesystem::path& folder);

// Points `connection` at `database` as the administrator KORAX$ADMIN (with
// kAdminPassword); it is not opened.
void SetAdministratorLogon(data::Connection& connection, const std::filesystem::path& database);

// Runs plain SQLite statements on the file (fixtures only).
void SqliteExec(const std::filesystem::path& database, const std::string& sql);

}  // namespace sessiontest
