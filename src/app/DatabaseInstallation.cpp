/*
 * Creates the ERP database, in a local file or on a PostgreSQL server, along with the settings
 * file that holds its passwords. Each path first checks its places and options, then takes or
 * makes the two secrets, puts their hashes in the creation options and their plain text in the
 * settings, stages the settings under a temporary name, creates the database and only then
 * commits. The order matters: an exception before the commits leaves the old settings file in
 * place, and the guards that list temporary files must be built after the staged files they name.
 */
#include "DatabaseInstallation.h"

#include <sys/stat.h>

#include <cstdlib>

#include "Commands.h"
#include "CreationLitter.h"
#include "DatabaseCreation.h"
#include "DatabaseLock.h"
#include "ErpEngine.h"
#include "ParameterList.h"
#include "PasswordHash.h"
#include "PgEngine.h"
#include "PgLogon.h"
#include "PgSession.h"
#include "ServerDatabaseCreation.h"
#include "Settings.h"
#include "StagedFile.h"
#include "Wipe.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// A bare name such as erp.db has an empty parent, which is_directory would report as missing; "."
// stands for the current folder instead.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// When both files exist their identity is compared, so a link to the database counts as the same
// place. Otherwise the normalized absolute paths are compared: dados/../erp.db and erp.db match
// even before either is made.
bool SamePlace(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
    return fs::weakly_canonical(fs::absolute(a), error) == fs::weakly_canonical(fs::absolute(b), error);
}

// Refuses, before anything is written, every path that cannot end as the
// database or the settings file.
void CheckPlaces(const fs::path& database, const fs::path& settingsFile, const InstallationOptions& options) {
    if (database.empty() || !database.has_filename())
        throw UsageError("informe o arquivo do banco (BANCO): '" + database.string() + "' não é um nome de arquivo");
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. The folder test also follows the link, to catch one that leads to a folder.
    const fs::file_status status = fs::symlink_status(database);
    if (fs::is_directory(status) || fs::is_directory(fs::status(database)))
        throw CommandError(database.string() + " é uma pasta; informe o arquivo do banco dentro dela");
    if (fs::exists(status)) {
        if (!options.replace)
            throw CommandError("O banco " + database.string() + " já existe; use --substituir para recriá-lo");
        // Holds even with `replace`: a rename over a symbolic link would replace the link and
        // leave its target behind.
        if (!fs::is_regular_file(status))
            throw CommandError(database.string() +
                               " não é um arquivo comum (link simbólico ou dispositivo); "
                               "nada foi alterado");
    }
    if (!fs::is_directory(FolderOf(database)))
        throw CommandError("A pasta " + FolderOf(database).string() + " do banco " + database.string() + " não existe");
    const std::string settingsOrigin = options.settingsFile ? "--config " : "";
    if (SamePlace(database, settingsFile))
        throw CommandError(settingsOrigin + settingsFile.string() +
                           " é o próprio arquivo do banco; informe outro arquivo de configuração");
    if (fs::is_directory(settingsFile))
        throw CommandError(settingsOrigin + settingsFile.string() + " é uma pasta; informe um arquivo de configuração");
    if (!fs::is_directory(FolderOf(settingsFile)))
        throw CommandError("A pasta " + FolderOf(settingsFile).string() + " do arquivo de configuração " +
                           settingsFile.string() + " não existe");
    if (options.escala < 1 || options.escala > erp::kMaxDemoScale)
        throw UsageError("--escala vai de 1 a " + std::to_string(erp::kMaxDemoScale) + ", não " +
                         std::to_string(options.escala));
}

// An entry that is there but empty counts as no password at all.
std::optional<std::string> Present(const std::optional<std::string>& value) {
    return value && !value->empty() ? value : std::nullopt;
}

// The settings already in `file`, to be kept with the new passwords; refused
// when they hold the passwords of a database other than the one replaced:
// that database keeps only hashes and would be locked out for good.
session::Settings SettingsToUpdate(const fs::path& file, const erp::DatabaseLock* replaced) {
    // With no file there is nothing to keep and the caller starts from empty settings.
    if (!fs::exists(fs::symlink_status(file))) return {};
    session::Settings settings = session::Settings::Load(file);
    if (!settings.HoldsSecrets()) return settings;
    using session::Settings;
    // `replaced` is null when the database is new. A second database made in the same folder falls
    // on the same default settings file, so it is refused here if that file already holds the
    // first one's secrets.
    if (replaced &&
        replaced->KeepsPasswords(Present(settings.Find(Settings::kSecretsSection, Settings::kRolePassword)),
                                 Present(settings.Find(Settings::kSecretsSection, Settings::kDefaultPassword))))
        return settings;
    throw CommandError("O arquivo de configuração " + file.string() +
                       " guarda as senhas de outro banco, que sem elas ficaria inacessível; nada foi alterado. "
                       "Informe outro arquivo com --config ARQUIVO (e use o mesmo --config ao abrir este banco)");
}

// The secret of `variable`, or a fresh one. It travels in an INI line and in
// SET ROLE between double quotes: anything but control characters will do.
std::string SecretFromEnvironmentOrFresh(const char* variable) {
    // A variable that is set but empty counts as unset and gets a generated secret.
    const char* value = std::getenv(variable);
    if (!value || !*value) return erp::GenerateSecret();
    std::string secret = value;
    // The bytes are read as unsigned so that accented letters pass: 0xC3 is 195 here, but would be
    // -61, below 0x20, as a signed char. A tab (9) or a line break (10) is refused.
    for (const unsigned char c : secret)
        if (c < 0x20 || c == 0x7F)
            throw CommandError("A senha em " + std::string(variable) +
                               " tem um caractere de controle (quebra de linha, tabulação, ...), que não é aceito");
    return secret;
}

// No previous settings means the file did not exist before, so the new one is removed. Nothing may
// escape from here, because the caller is about to rethrow the error that brought it here.
void RestoreSettings(const fs::path& file, const std::optional<session::Settings>& previous) {
    try {
        if (previous)
            previous->Save(file);
        else
            fs::remove(file);
    } catch (...) {
        // The failure being reported matters more than this one.
    }
}

}  // namespace

Installation InstallDatabase(const data::DatabaseText& databaseText, const InstallationOptions& options) {
    // The kind of text decides the path: a server goes to its own function, an ODBC source is
    // refused, and anything else is taken as a file name from here on.
    if (databaseText.IsPostgresServer()) return InstallServerDatabase(databaseText, options);
    // Creating the ERP needs the server's own client (roles, COPY, the engine's functions).
    if (databaseText.IsOdbcSource())
        throw UsageError("criar-banco não cria o ERP numa fonte de dados ODBC (" + databaseText.Shown() +
                         "): crie-o no servidor PostgreSQL com uma URI postgresql:// ou parâmetros do libpq, e "
                         "use a fonte ODBC nos outros comandos");
    const fs::path database = databaseText.Text();
    Installation result;
    result.database = database;
    // For a bare database name the parent is empty and the result is just the file name, in the
    // current folder.
    result.settingsFile = options.settingsFile.value_or(database.parent_path() / session::Settings::kFileName);
    CheckPlaces(database, result.settingsFile, options);

    // Declared before the staged files, so it lives past both commits and is destroyed after them.
    std::optional<erp::DatabaseLock> replaced;
    unsigned replacedMode = 0;
    if (fs::exists(fs::symlink_status(database))) {
        replaced.emplace(database);
        struct stat info {};
        // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
        if (stat(database.c_str(), &info) == 0) replacedMode = info.st_mode & 07777;
    }
    session::Settings settings = SettingsToUpdate(result.settingsFile, replaced ? &*replaced : nullptr);
    std::optional<session::Settings> previous;
    // This copy must be taken before the new passwords are set below, or a restore would write the
    // new ones back.
    if (fs::exists(fs::symlink_status(result.settingsFile))) previous = settings;

    erp::CreationOptions creation;
    creation.demo = options.demo;
    creation.escala = options.escala;
    // Made absolute now, so that the folder does not depend on a later working directory.
    creation.demoFilesFolder = fs::absolute(FolderOf(database)) / "arquivos";
    {
        // The plain passwords live only in this block: the creation options receive hashes, the
        // settings receive the text, and the local strings are wiped.
        std::string rolePassword = SecretFromEnvironmentOrFresh(kRolePasswordVariable);
        std::string adminPassword = SecretFromEnvironmentOrFresh(kAdminPasswordVariable);
        creation.rolePasswordHash = erp::HashPassword(rolePassword);
        creation.adminPasswordHash = erp::HashPassword(adminPassword);
        settings.Set(session::Settings::kSecretsSection, session::Settings::kRolePassword, rolePassword);
        settings.Set(session::Settings::kSecretsSection, session::Settings::kDefaultPassword, adminPassword);
        session::Wipe(rolePassword);
        session::Wipe(adminPassword);
    }
    // Comes after the refusals above, so a refused call does not touch either folder.
    session::StagedFile::RemoveLeftoversOfDeadProcesses(result.settingsFile);
    session::StagedFile::RemoveLeftoversOfDeadProcesses(database);
    session::StagedFile stagedSettings = settings.Stage(result.settingsFile);
    const RemovedOnSignal settingsOnSignal({stagedSettings.Temporary()});
    session::StagedFile stagedDatabase(database, session::StagedFile::Access::Shared);
    // The database is built under its temporary name, so SQLite's journal and its other companions
    // carry that name too and are listed with it.
    const RemovedOnSignal databaseOnSignal(RemovedOnSignal::DatabaseFiles(stagedDatabase.Temporary()));
    // The new file takes the old one's permissions, so whoever could open the database before the
    // replacement still can.
    if (replaced) stagedDatabase.SetMode(replacedMode);
    // If this throws, neither commit is reached.
    result.demo = erp::CreateDatabase(stagedDatabase.Temporary(), creation);

    // Both renames happen in folders where a file was just made; should the
    // second fail, the old settings go back beside the old database.
    stagedSettings.Commit();
    // The settings are renamed first because they can be put back from `previous`; an old database
    // that had been renamed over could not.
    try {
        stagedDatabase.Commit();
    } catch (...) {
        RestoreSettings(result.settingsFile, previous);
        throw;
    }
    return result;
}

// Does not test that the text names a server; both callers in the document's other overloads do so
// first. The connection is opened before any file is staged, so a failed logon leaves nothing
// behind.
Installation InstallServerDatabase(const data::DatabaseText& server, const InstallationOptions& options) {
    // Nothing lies beside a server: the settings file is named, never guessed.
    if (!options.settingsFile)
        throw UsageError(
            "no servidor, informe com --config ARQUIVO onde guardar as senhas (arquivo só do dono, "
            "fora de pastas compartilhadas)");
    if (options.escala < 1 || options.escala > erp::kMaxDemoScale)
        throw UsageError("--escala vai de 1 a " + std::to_string(erp::kMaxDemoScale) + ", não " +
                         std::to_string(options.escala));
    Installation result;
    result.settingsFile = *options.settingsFile;
    if (fs::is_directory(result.settingsFile))
        throw CommandError("--config " + result.settingsFile.string() + " é uma pasta; informe um arquivo");
    if (!fs::is_directory(FolderOf(result.settingsFile)))
        throw CommandError("A pasta " + FolderOf(result.settingsFile).string() + " do arquivo de configuração " +
                           result.settingsFile.string() + " não existe");
    session::Settings settings;
    if (fs::exists(fs::symlink_status(result.settingsFile))) {
        // Entries already in the file are kept; only the server and the two passwords are set
        // anew. A file without secrets needs no `replace`.
        settings = session::Settings::Load(result.settingsFile);
        if (settings.HoldsSecrets() && !options.replace)
            throw CommandError("O arquivo de configuração " + result.settingsFile.string() +
                               " já guarda senhas de um banco; use --substituir para recriar o banco do servidor "
                               "com novas senhas, ou informe outro arquivo com --config");
    }

    // The creating role is the connection text's, its password libpq's own (password file, peer, trust).
    data::ParameterList parameters;
    parameters.Set("Database", server.Text());
    const auto opened = data::PgEngine().Open(parameters);
    // The cast to a reference throws std::bad_cast for another session type. `session` borrows
    // from `opened`, which must stay alive until the creation ends.
    auto& session = dynamic_cast<data::PgSession&>(*opened);
    result.database = data::ServerTarget(session.Handle());
    // The administrator's password goes to this server, port and database only.
    settings.SetServer(data::LogonTargetOf(session.Handle()));

    erp::CreationOptions creation;
    creation.demo = options.demo;
    creation.escala = options.escala;
    creation.demoFilesFolder = fs::absolute(FolderOf(result.settingsFile)) / "arquivos";
    // Unlike the file path, the plain passwords are needed by the creation itself, so they are
    // wiped after it, on success and on failure alike.
    std::string rolePassword = SecretFromEnvironmentOrFresh(kRolePasswordVariable);
    std::string adminPassword = SecretFromEnvironmentOrFresh(kAdminPasswordVariable);
    creation.rolePasswordHash = erp::HashPassword(rolePassword);
    creation.adminPasswordHash = erp::HashPassword(adminPassword);
    settings.Set(session::Settings::kSecretsSection, session::Settings::kRolePassword, rolePassword);
    settings.Set(session::Settings::kSecretsSection, session::Settings::kDefaultPassword, adminPassword);
    session::StagedFile::RemoveLeftoversOfDeadProcesses(result.settingsFile);
    // Called with no folder, so it sweeps the system's temporary folder, where WorkFolder makes
    // its own.
    WorkFolder::RemoveLeftoversOfDeadProcesses();
    session::StagedFile stagedSettings = settings.Stage(result.settingsFile);
    const RemovedOnSignal settingsOnSignal({stagedSettings.Temporary()});
    // Its destructor deletes the folder on return and on an exception, so creation.workFolder is
    // valid only inside this function.
    const WorkFolder work;
    creation.workFolder = work.Path();
    try {
        result.demo =
            erp::CreateServerDatabase(session, result.database, creation, adminPassword, rolePassword, options.replace);
    } catch (...) {
        session::Wipe(adminPassword);
        session::Wipe(rolePassword);
        throw;
    }
    session::Wipe(adminPassword);
    session::Wipe(rolePassword);
    // Reached only once the server's database exists, so a failed creation never puts unused
    // passwords in the old file's place.
    stagedSettings.Commit();
    return result;
}

Installation InstallDatabase(const fs::path& database, const InstallationOptions& options) {
    return InstallDatabase(data::DatabaseText::Read(database.string()), options);
}

Installation InstallServerDatabase(const std::string& server, const InstallationOptions& options) {
    const data::DatabaseText text = data::DatabaseText::Read(server);
    if (!text.IsPostgresServer())
        throw UsageError("esperava-se um servidor PostgreSQL (URI postgresql:// ou parâmetros do libpq), não " +
                         text.Shown());
    return InstallServerDatabase(text, options);
}

// The target is taken from the live connection, then both handed to the update and returned, so
// the caller shows the place that was really reached.
std::string UpdateServerFunctions(const data::DatabaseText& server) {
    data::ParameterList parameters;
    parameters.Set("Database", server.Text());
    const auto opened = data::PgEngine().Open(parameters);
    auto& session = dynamic_cast<data::PgSession&>(*opened);
    std::string where = data::ServerTarget(session.Handle());
    erp::UpdateServerFunctions(session, where);
    return where;
}

}  // namespace app
