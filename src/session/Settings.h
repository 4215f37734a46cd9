#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DatabaseText.h"
#include "ParameterList.h"
#include "PgLogon.h"
#include "StagedFile.h"

namespace session {

// The module's settings file, an INI file named "integracao-neogrid.ini":
//
//   [segredos]
//   senha_papel=...        password of the ERP role KORAX_USER
//   senha_padrao=...       default password of the main connection
//   senha_pdv_offline=...  password of the offline point-of-sale user
//   [telas]
//   mostrar_nova_exportacao=1  shows the editor's "Nova Exportação" button
//   [servidor]             where criar-banco made the passwords, on a server:
//   host=...               the server (host name, address or socket folder),
//   porta=...              its port
//   banco=...              and the database, as libpq resolved them
//   [oracle]               where the ERP is on Oracle:
//   driver_odbc=...        the Oracle ODBC driver's name in odbcinst.ini; the
//                          host's "SERVER NAME" is then Oracle's net service
//                          name (or host:port/service), reached through it
//
// Blanks around a value are dropped unless it is written between double
// quotes: senha_papel=" a b " is " a b ". A file that holds any secret must
// not be readable by group or others (like .pgpass), and a symbolic link is
// never read. Secrets have no value in the source: a missing one is an error
// naming the setting when it is needed. Failures raise SessionError naming
// the file.
class Settings {
public:
    static constexpr const char* kFileName = "integracao-neogrid.ini";
    static constexpr const char* kEnvironmentVariable = "INTEGRACAO_NEOGRID_CONFIG";
    static constexpr const char* kSecretsSection = "segredos";
    static constexpr const char* kRolePassword = "senha_papel";
    static constexpr const char* kDefaultPassword = "senha_padrao";
    static constexpr const char* kOfflinePassword = "senha_pdv_offline";
    static constexpr const char* kScreensSection = "telas";
    static constexpr const char* kShowNewExport = "mostrar_nova_exportacao";
    static constexpr const char* kServerSection = "servidor";
    static constexpr const char* kServerHost = "host";
    static constexpr const char* kServerPort = "porta";
    static constexpr const char* kServerDatabase = "banco";
    static constexpr const char* kOracleSection = "oracle";
    static constexpr const char* kOracleOdbcDriver = "driver_odbc";

    Settings() = default;
    // The values are wiped when the object goes: they may be passwords.
    ~Settings();
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;
    Settings(Settings&&) = default;
    Settings& operator=(Settings&&) = default;

    // Reads `file`, opened once: refuses a symbolic link, anything but a
    // regular file, a file with a secret that others may read, and a
    // malformed line (naming its number).
    static Settings Load(const std::filesystem::path& file);

    // Where the settings are: `explicitFile` (--config) when given, else the
    // file named by INTEGRACAO_NEOGRID_CONFIG, else integracao-neogrid.ini in
    // the database file's folder (DatabaseText::Folder; a server's database
    // has none), else beside the module library. An explicit or environment
    // file that does not exist is an error; the other two places are only
    // looked at.
    static std::optional<std::filesystem::path> Locate(const std::optional<std::filesystem::path>& explicitFile,
                                                       const std::optional<data::DatabaseText>& database,
                                                       const std::filesystem::path& libraryFolder);

    std::optional<std::string> Find(const std::string& section, const std::string& key) const;
    // The value; throws SessionError naming the setting and the file when absent or empty.
    std::string Require(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Records the server, port and database the passwords were made for.
    void SetServer(const data::PgLogonTarget& target);
    // The logon to a server as these settings allow it, set on `parameters`
    // ("Password", "Password_For"): the administrator's password
    // (senha_padrao) goes only to the server, port and database of
    // [servidor], as the user `serverUser`. A file without that record (one
    // older than it, or one made for an embedded database) gives no password
    // to any server: libpq's own sources answer ("Password_Hint" says why).
    void ChooseServerPassword(data::ParameterList& parameters, const std::string& serverUser) const;
    // The Oracle ODBC driver's name ([oracle] driver_odbc); nothing when unset or empty.
    std::optional<std::string> OracleOdbcDriver() const;
    // Whether any setting of [segredos] has a value.
    bool HoldsSecrets() const;

    // The file written whole under a temporary name beside `file` (mode 0600
    // from creation, flushed to the disk), put in place by its Commit.
    StagedFile Stage(const std::filesystem::path& file) const;
    // Stage(file).Commit(): replaces `file` atomically.
    void Save(const std::filesystem::path& file) const;

    const std::filesystem::path& File() const { return file_; }

private:
    struct Entry {
        std::string section, key, value;
    };
    std::string Text() const;

    std::vector<Entry> entries_;
    std::filesystem::path file_;
};

}  // namespace session
