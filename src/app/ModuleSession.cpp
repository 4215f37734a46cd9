/*
 * Opens the module's single session on an ERP database and takes it down again. The constructor
 * finds the settings, builds the library on the ERP engine, fills in the connection's parameters,
 * publishes the library in the process-wide Global_Library and only then opens the connection. The
 * ModuleSession owns the library; Global_Library merely points to it, so it is reset before the
 * library is destroyed.
 */
#include "ModuleSession.h"

#include <cstdlib>

#include "Commands.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseCheck.h"
#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "ServerSchema.h"
#include "Settings.h"
#include "U_Global_Library.h"

namespace app {

// Follows the link Linux keeps to the running executable; if it cannot be read, the folder is an
// empty path.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Setting the variable replaces an earlier value and lasts for the whole process, so call this
// before other threads read the environment.
session::Settings PrepareHostConnection(const data::DatabaseText& database,
                                        const std::optional<std::filesystem::path>& settingsFile) {
    // The module finds its settings the way a host hands them over.
    if (settingsFile) setenv(session::Settings::kEnvironmentVariable, settingsFile->c_str(), 1);
    const auto file = session::Settings::Locate(settingsFile, database, ProgramFolder());
    session::Settings settings = file ? session::Settings::Load(*file) : session::Settings();
    // A PostgreSQL server's password is chosen for the server it was made for.
    if (database.IsPostgresServer()) return settings;
    if (database.IsFile()) erp::CheckErpDatabase(database.Text());
    // Called only for its check; the constructor reads the password again when it needs it.
    settings.Require(session::Settings::kSecretsSection, session::Settings::kDefaultPassword);
    return settings;
}

session::Settings PrepareHostConnection(const std::filesystem::path& database,
                                        const std::optional<std::filesystem::path>& settingsFile) {
    return PrepareHostConnection(data::DatabaseText::Read(database.string()), settingsFile);
}

ModuleSession::ModuleSession(const std::filesystem::path& database,
                             const std::optional<std::filesystem::path>& settingsFile)
    : ModuleSession(data::DatabaseText::Read(database.string()), settingsFile) {}

ModuleSession::ModuleSession(const data::DatabaseText& database,
                             const std::optional<std::filesystem::path>& settingsFile, SetUp setUp) {
    // Checked first, so a refused second session leaves the open one and the environment
    // untouched.
    if (session::Global_Library) throw data::DataError("A sessão do módulo já está aberta neste processo");
    const session::Settings settings = PrepareHostConnection(database, settingsFile);
    library_ = std::make_unique<session::TGlobal_Library>(erp::CreateErpEngine(), ProgramFolder());
    data::Connection& connection = library_->DBXConnection();
    connection.SetDatabase(database);
    connection.SetUserName(erp::kAdminUser);
    if (database.IsPostgresServer())
        settings.ChooseServerPassword(connection.Params(), erp::kServerAdminRole);
    else
        connection.SetPassword(
            settings.Require(session::Settings::kSecretsSection, session::Settings::kDefaultPassword));
    connection.Params().Set("DEFAULT COMPANY", "0");
    // The module's own switch that skips the set-up after connecting.
    library_->SetePDVOFFLine(setUp == SetUp::Deferred);
    // Published before the open, so that code run while connecting can already find it.
    session::Global_Library = library_.get();
    try {
        OpenDatabase(connection, database);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the pointer is cleared here,
        // before library_ is destroyed.
        session::Global_Library = nullptr;
        throw;
    }
}

data::Connection& ModuleSession::Connection() const { return library_->DBXConnection(); }

void OpenDatabase(data::Connection& connection, const data::DatabaseText& database) {
    // Other databases report a failed open with their own error, unchanged.
    if (!database.IsOdbcSource()) return connection.Open();
    try {
        connection.Open();
    } catch (const data::DataError& error) {
        throw DatabaseUnreachable(error.what());
    }
}

ModuleSession::~ModuleSession() {
    // The body runs before library_ is destroyed, so the global pointer never dangles.
    if (session::Global_Library == library_.get()) session::Global_Library = nullptr;
}

}  // namespace app
