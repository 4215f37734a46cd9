#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace erp {

// The write lock of an existing database file, held for as long as the object
// lives: while it is held no other process reads or writes the file, so the
// file can be replaced without pulling it from under anyone's transaction.
class DatabaseLock {
public:
    // Opens `database` and takes the lock without waiting. Raises ErpError
    // naming the file when another process holds a transaction on it, or
    // when the file is no SQLite database.
    explicit DatabaseLock(const std::filesystem::path& database);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // Whether the database keeps the hashes of these passwords: the role
    // KORAX_USER's and the user KORAX$ADMIN's; an absent one is not checked.
    // False for a database that is not the ERP's.
    bool KeepsPasswords(const std::optional<std::string>& rolePassword,
                        const std::optional<std::string>& adminPassword) const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace erp
