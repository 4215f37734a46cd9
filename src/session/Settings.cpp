#include "Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SessionError.h"
#include "SystemErrorText.h"
#include "TextUtil.h"
#include "Wipe.h"

namespace session {

namespace {

std::string OctalMode(mode_t mode) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
    return buffer;
}

// The open file's text; `info` is what fstat says of the same open file, so
// the mode checked is the mode of the text read.
std::string ReadOnce(const std::filesystem::path& file, struct stat& info) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        if (errno == ELOOP)
            throw SessionError("O arquivo de configuração " + file.string() +
                               " é um link simbólico; informe o arquivo verdadeiro");
        throw SessionError("Não foi possível ler o arquivo de configuração " + file.string() + ": " +
                           data::SystemErrorText(errno));
    }
    std::string text;
    const auto fail = [&](const std::string& why) {
        close(descriptor);
        Wipe(text);
        throw SessionError("Não foi possível ler o arquivo de configuração " + file.string() + ": " + why);
    };
    if (fstat(descriptor, &info) != 0) fail(data::SystemErrorText(errno));
    if (!S_ISREG(info.st_mode)) fail("não é um arquivo comum");
    char buffer[4096];
    while (true) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(data::SystemErrorText(errno));
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    explicit_bzero(buffer, sizeof buffer);
    close(descriptor);
    return text;
}

// A value between double quotes keeps its blanks; the quotes are not part of it.
std::string Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool NeedsQuotes(const std::string& value) {
    return !value.empty() && (data::Trim(value).size() != value.size() || value.front() == '"');
}

}  // namespace

Settings::~Settings() {
    for (auto& entry : entries_) Wipe(entry.value);
}

Settings Settings::Load(const std::filesystem::path& file) {
    struct stat info {};
    std::string text = ReadOnce(file, info);
    Settings settings;
    settings.file_ = file;
    std::string section;
    int number = 1;
    try {
        for (std::size_t start = 0; start < text.size(); ++number) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string_view line = data::Trim(std::string_view(text).substr(start, end - start));
            start = end + 1;
            if (line.empty() || line.front() == ';' || line.front() == '#') continue;
            if (line.front() == '[') {
                if (line.back() != ']')
                    throw SessionError(file.string() + ", linha " + std::to_string(number) + ": seção sem ']'");
                section = std::string(data::Trim(line.substr(1, line.size() - 2)));
                continue;
            }
            const auto equals = line.find('=');
            if (equals == std::string_view::npos || data::Trim(line.substr(0, equals)).empty())
                throw SessionError(file.string() + ", linha " + std::to_string(number) + ": esperado nome=valor");
            settings.entries_.push_back({section, std::string(data::Trim(line.substr(0, equals))),
                                         Unquoted(data::Trim(line.substr(equals + 1)))});
        }
    } catch (...) {
        Wipe(text);
        throw;
    }
    Wipe(text);
    if (settings.HoldsSecrets() && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw SessionError("O arquivo de configuração " + file.string() +
                           " guarda senhas e pode ser lido por outros "
                           "usuários (permissões " +
                           OctalMode(info.st_mode) + "); restrinja-o com: chmod 600 " + file.string());
    return settings;
}

std::optional<std::filesystem::path> Settings::Locate(const std::optional<std::filesystem::path>& explicitFile,
                                                      const std::optional<data::DatabaseText>& database,
                                                      const std::filesystem::path& libraryFolder) {
    const auto mustExist = [](const std::filesystem::path& file, const std::string& origin) {
        if (!std::filesystem::exists(file))
            throw SessionError("Arquivo de configuração não encontrado: " + file.string() + " (" + origin + ")");
        return file;
    };
    if (explicitFile) return mustExist(*explicitFile, "--config");
    if (const char* fromEnvironment = std::getenv(kEnvironmentVariable); fromEnvironment && *fromEnvironment)
        return mustExist(fromEnvironment, kEnvironmentVariable);
    // A database named without a folder lies in the current one; a server's lies nowhere here.
    const std::filesystem::path databaseFolder = database ? database->Folder().value_or("") : "";
    for (const auto& folder : {databaseFolder, libraryFolder}) {
        if (folder.empty()) continue;
        const auto candidate = folder / kFileName;
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Settings::Find(const std::string& section, const std::string& key) const {
    for (const auto& entry : entries_)
        if (data::EqualsIgnoreCase(entry.section, section) && data::EqualsIgnoreCase(entry.key, key))
            return entry.value;
    return std::nullopt;
}

std::string Settings::Require(const std::string& section, const std::string& key) const {
    const auto value = Find(section, key);
    if (!value || value->empty())
        throw SessionError("Configuração [" + section + "] " + key + " não definida" +
                           (file_.empty() ? std::string(" (nenhum arquivo " + std::string(kFileName) + " encontrado)")
                                          : " em " + file_.string()));
    return *value;
}

void Settings::Set(const std::string& section, const std::string& key, const std::string& value) {
    for (auto& entry : entries_) {
        if (data::EqualsIgnoreCase(entry.section, section) && data::EqualsIgnoreCase(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    entries_.push_back({section, key, value});
}

void Settings::SetServer(const data::PgLogonTarget& target) {
    Set(kServerSection, kServerHost, target.host);
    Set(kServerSection, kServerPort, target.port);
    Set(kServerSection, kServerDatabase, target.database);
}

void Settings::ChooseServerPassword(data::ParameterList& parameters, const std::string& serverUser) const {
    parameters.Remove("Password");
    parameters.Remove("Password_For");
    parameters.Remove("Password_Hint");
    const auto password = Find(kSecretsSection, kDefaultPassword);
    const auto host = Find(kServerSection, kServerHost);
    const auto port = Find(kServerSection, kServerPort);
    const auto database = Find(kServerSection, kServerDatabase);
    if (!password || password->empty()) return;
    if (!host || host->empty() || !port || !database || database->empty()) {
        // An older file: its password goes nowhere until it says where it belongs.
        parameters.Set("Password_Hint", "o arquivo de configuração " + file_.string() +
                                            " não diz para qual servidor sua senha foi criada e ela não é enviada: "
                                            "recrie o banco com criar-banco --substituir, ou acrescente ao arquivo a "
                                            "seção [" +
                                            kServerSection + "] com " + kServerHost + "=, " + kServerPort + "= e " +
                                            kServerDatabase + "= do servidor");
        return;
    }
    parameters.Set("Password", *password);
    parameters.Set("Password_For", data::PgLogonTarget{*host, *port, *database, serverUser}.KeywordText());
}

std::optional<std::string> Settings::OracleOdbcDriver() const {
    auto driver = Find(kOracleSection, kOracleOdbcDriver);
    if (!driver || driver->empty()) return std::nullopt;
    return driver;
}

bool Settings::HoldsSecrets() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
        return data::EqualsIgnoreCase(e.section, kSecretsSection) && !e.value.empty();
    });
}

std::string Settings::Text() const {
    std::string text;
    std::string section;
    bool first = true;
    for (const auto& entry : entries_) {
        if (entry.value.find_first_of("\r\n") != std::string::npos)
            throw SessionError("A configuração [" + entry.section + "] " + entry.key +
                               " tem uma quebra de linha, que o arquivo " + std::string(kFileName) + " não guarda");
        if (first || !data::EqualsIgnoreCase(entry.section, section)) {
            section = entry.section;
            text += (first ? "" : "\n") + std::string("[") + section + "]\n";
            first = false;
        }
        text += entry.key + "=" + (NeedsQuotes(entry.value) ? "\"" + entry.value + "\"" : entry.value) + "\n";
    }
    return text;
}

StagedFile Settings::Stage(const std::filesystem::path& file) const {
    std::string text = Text();
    StagedFile staged(file, StagedFile::Access::OwnerOnly);
    try {
        staged.Write(text);
    } catch (...) {
        Wipe(text);
        throw;
    }
    Wipe(text);
    return staged;
}

void Settings::Save(const std::filesystem::path& file) const { Stage(file).Commit(); }

}  // namespace session
