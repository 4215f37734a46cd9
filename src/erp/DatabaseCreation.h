#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "DemoData.h"

namespace erp {

struct CreationOptions {
    bool replace = false;  // overwrite an existing database file
    bool demo = false;     // fill it with the demo data
    int escala = 1;        // demo movement volume
    // Where the settings file goes; beside the database when not given.
    std::optional<std::filesystem::path> settingsFile;
};

struct CreationResult {
    std::filesystem::path database;
    std::filesystem::path settingsFile;
    std::optional<DemoSummary> demo;
};

// The administrator the database is created with.
inline constexpr const char* kAdminUser = "KORAX$ADMIN";
// Environment variables that supply the secrets instead of fresh random ones.
inline constexpr const char* kRolePasswordVariable = "INTEGRACAO_NEOGRID_SENHA_PAPEL";
inline constexpr const char* kAdminPasswordVariable = "INTEGRACAO_NEOGRID_SENHA_ADMIN";

// Creates the ERP database: schema, sequences, the role KORAX_USER and the
// user KORAX$ADMIN with salted hashes of their passwords (fresh random ones,
// or those of the environment), the settings file holding both passwords
// (mode 0600), and on request the demo data. Refuses an existing file unless
// `replace`. No secret is printed.
CreationResult CreateDatabase(const std::filesystem::path& database, const CreationOptions& options);

}  // namespace erp
