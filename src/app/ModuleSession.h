#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "DatabaseText.h"
#include "Settings.h"

namespace data {
class Connection;
}
namespace session {
class TGlobal_Library;
}

namespace app {

// The module's process-wide session on an ERP database, as the host sets it
// up: Global_Library with its main connection open as the ERP's administrator
// (password from the settings file; on a PostgreSQL server only for the
// server it was made for), role and session set-up done. An ODBC data
// source that cannot be opened raises DatabaseUnreachable. Gone, and
// Global_Library with it, when the object goes.
class ModuleSession {
public:
    // Deferred: connected without the session set-up (role, national-language
    // parameters, company), which the caller runs itself
    // (TGlobal_Library::DBXConnectionAfterConnect) to report it on its own.
    enum class SetUp { Done, Deferred };
    ModuleSession(const data::DatabaseText& database, const std::optional<std::filesystem::path>& settingsFile,
                  SetUp setUp = SetUp::Done);
    // For a host that holds the database's text as it came (a benchmark, a
    // test): read here, once (DatabaseText::Read).
    ModuleSession(const std::filesystem::path& database, const std::optional<std::filesystem::path>& settingsFile);
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    // The module's main connection (the holder's DBXConnection), for the run.
    data::Connection& Connection() const;

private:
    std::unique_ptr<session::TGlobal_Library> library_;
};

// What a host does before it connects the module to `database`: hands the
// settings file over to the module (through the environment, when given),
// checks that a file is an ERP database, that the settings of a file or of an
// ODBC data source hold the ERP administrator's password, and returns the
// settings found (empty when none).
session::Settings PrepareHostConnection(const data::DatabaseText& database,
                                        const std::optional<std::filesystem::path>& settingsFile);
session::Settings PrepareHostConnection(const std::filesystem::path& database,
                                        const std::optional<std::filesystem::path>& settingsFile);

// Opens `connection` on `database`; on an ODBC data source a failure to open
// (driver, data source, logon, product) raises DatabaseUnreachable with the
// refusal's text.
void OpenDatabase(data::Connection& connection, const data::DatabaseText& database);

// The folder of the running program.
std::filesystem::path ProgramFolder();

}  // namespace app
