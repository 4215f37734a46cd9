#pragma once

#include <filesystem>
#include <optional>

#include "DatabaseText.h"
#include "DemoData.h"

namespace app {

// Environment variables that supply the secrets instead of fresh random ones.
inline constexpr const char* kRolePasswordVariable = "INTEGRACAO_NEOGRID_SENHA_PAPEL";
inline constexpr const char* kAdminPasswordVariable = "INTEGRACAO_NEOGRID_SENHA_ADMIN";

struct InstallationOptions {
    bool replace = false;  // an existing database file may be replaced
    bool demo = false;     // fill the database with the demo data
    int escala = 1;        // demo movement volume
    // Where the settings file goes; beside the database when not given.
    std::optional<std::filesystem::path> settingsFile;
};

struct Installation {
    std::filesystem::path database;  // on a server: its database and host, with no password
    std::filesystem::path settingsFile;
    std::optional<erp::DemoSummary> demo;
};

// What criar-banco does: a new ERP database and the settings file holding its
// passwords (fresh random ones, or those of the environment; the database
// keeps only their hashes). Both are made under temporary names beside their
// places and renamed into place only when everything succeeded; until then an
// old database and settings file stay as they were. An existing database is
// replaced only with `replace` and only while no other process has a
// transaction on it; a settings file holding another database's passwords is
// never overwritten. Refusals raise CommandError (UsageError for a path that
// names nothing) before anything is written. No secret is printed.
// A database text that names a server goes to InstallServerDatabase.
Installation InstallDatabase(const data::DatabaseText& database, const InstallationOptions& options);
// The same for a host that holds the database's text as it came (a
// benchmark): read here, once. InstallServerDatabase refuses a text that
// names no server.
Installation InstallDatabase(const std::filesystem::path& database, const InstallationOptions& options);

// criar-banco on a PostgreSQL server: the ERP made there by the role of
// `server`'s text (its password from libpq's password file, or none for a
// trust or peer logon), the passwords of KORAX$ADMIN and KORAX_USER in the
// settings file that --config names (required: nothing lies beside a
// server). The settings file is written only when the server's database was
// made; an existing one holding secrets is replaced only with `replace`.
Installation InstallServerDatabase(const data::DatabaseText& server, const InstallationOptions& options);
Installation InstallServerDatabase(const std::string& server, const InstallationOptions& options);

// criar-banco --atualizar-funcoes on a server: the engine's functions of this
// version installed by the role of `server`'s text, which must own the ERP
// there (or be a superuser). Returns the database and host, as shown.
std::string UpdateServerFunctions(const data::DatabaseText& server);

}  // namespace app
