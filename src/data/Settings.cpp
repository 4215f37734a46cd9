#include "Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "DataError.h"
#include "TextUtil.h"

namespace data {

namespace {

std::string OctalMode(mode_t mode) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
    return buffer;
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DataError("Não foi possível ler o arquivo de configuração " + file.string() + ": " + std::strerror(errno));
    Settings settings;
    settings.file_ = file;
    std::string line, section;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            if (text.back() != ']')
                throw DataError(file.string() + ", linha " + std::to_string(number) + ": seção sem ']'");
            section = std::string(Trim(text.substr(1, text.size() - 2)));
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty())
            throw DataError(file.string() + ", linha " + std::to_string(number) + ": esperado nome=valor");
        settings.entries_.push_back(
            {section, std::string(Trim(text.substr(0, equals))), std::string(Trim(text.substr(equals + 1)))});
    }
    const bool holdsSecret = std::any_of(settings.entries_.begin(), settings.entries_.end(), [](const Entry& e) {
        return EqualsIgnoreCase(e.section, kSecretsSection) && !e.value.empty();
    });
    struct stat info {};
    if (holdsSecret && stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw DataError("O arquivo de configuração " + file.string() + " guarda senhas e pode ser lido por outros "
                        "usuários (permissões " + OctalMode(info.st_mode) + "); restrinja-o com: chmod 600 " +
                        file.string());
    return settings;
}

std::optional<std::filesystem::path> Settings::Locate(const std::optional<std::filesystem::path>& explicitFile,
                                                      const std::filesystem::path& databaseFile,
                                                      const std::filesystem::path& libraryFolder) {
    const auto mustExist = [](const std::filesystem::path& file, const std::string& origin) {
        if (!std::filesystem::exists(file))
            throw DataError("Arquivo de configuração não encontrado: " + file.string() + " (" + origin + ")");
        return file;
    };
    if (explicitFile) return mustExist(*explicitFile, "--config");
    if (const char* fromEnvironment = std::getenv(kEnvironmentVariable); fromEnvironment && *fromEnvironment)
        return mustExist(fromEnvironment, kEnvironmentVariable);
    // A database named without a folder lies in the current one.
    const auto databaseFolder = databaseFile.empty() ? std::filesystem::path()
                                                     : std::filesystem::absolute(databaseFile).parent_path();
    for (const auto& folder : {databaseFolder, libraryFolder}) {
        if (folder.empty()) continue;
        const auto candidate = folder / kFileName;
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Settings::Find(const std::string& section, const std::string& key) const {
    for (const auto& entry : entries_)
        if (EqualsIgnoreCase(entry.section, section) && EqualsIgnoreCase(entry.key, key)) return entry.value;
    return std::nullopt;
}

std::string Settings::Require(const std::string& section, const std::string& key) const {
    const auto value = Find(section, key);
    if (!value || value->empty())
        throw DataError("Configuração [" + section + "] " + key + " não definida" +
                        (file_.empty() ? std::string(" (nenhum arquivo " + std::string(kFileName) + " encontrado)")
                                       : " em " + file_.string()));
    return *value;
}

void Settings::Set(const std::string& section, const std::string& key, const std::string& value) {
    for (auto& entry : entries_) {
        if (EqualsIgnoreCase(entry.section, section) && EqualsIgnoreCase(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    entries_.push_back({section, key, value});
}

void Settings::Save(const std::filesystem::path& file) const {
    std::string text;
    std::string section;
    bool first = true;
    for (const auto& entry : entries_) {
        if (first || !EqualsIgnoreCase(entry.section, section)) {
            section = entry.section;
            text += (first ? "" : "\n") + std::string("[") + section + "]\n";
            first = false;
        }
        text += entry.key + "=" + entry.value + "\n";
    }
    const std::filesystem::path temporary = file.string() + ".tmp";
    const mode_t previous = umask(077);  // created 0600 from the start: never readable by others
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    umask(previous);
    if (!out) throw DataError("Não foi possível gravar " + temporary.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || chmod(temporary.c_str(), 0600) != 0) {
        std::filesystem::remove(temporary);
        throw DataError("Falha ao gravar " + temporary.string());
    }
    std::filesystem::rename(temporary, file);
}

}  // namespace data
