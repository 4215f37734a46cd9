#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "DemoData.h"

namespace erp {

// The largest demo movement volume: 100 gives over ten million invoice items.
inline constexpr int kMaxDemoScale = 100;

struct CreationOptions {
    // Salted hashes (HashPassword) of the passwords of the role KORAX_USER and
    // of the user KORAX$ADMIN; the passwords themselves never reach this layer.
    std::string rolePasswordHash;
    std::string adminPasswordHash;
    bool demo = false;  // fill it with the demo data
    int escala = 1;     // demo movement volume, 1 to kMaxDemoScale
    // Where the demo integrations write their files; beside the database when not given.
    std::filesystem::path demoFilesFolder;
    // On a server: an empty folder for the embedded copy its rows are made
    // from; a private one in the system's temporary folder when not given.
    std::filesystem::path workFolder;
};

// The administrator the database is created with.
inline constexpr const char* kAdminUser = "KORAX$ADMIN";

// Creates the ERP database in `database`, a file that does not exist or is
// empty: schema, sequences, the role KORAX_USER and the user KORAX$ADMIN with
// the given hashes, and on request the demo data. Returns the demo data's
// summary when there is one. Raises ErpError naming the file.
std::optional<DemoSummary> CreateDatabase(const std::filesystem::path& database, const CreationOptions& options);

}  // namespace erp
