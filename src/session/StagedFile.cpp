#include "StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "ProcessIdentity.h"
#include "SessionError.h"
#include "SystemErrorText.h"

namespace session {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::string SystemError() { return data::SystemErrorText(errno); }

// "." + the name + "." + what names this host and process + ".": the part
// that a process finds again after a killed one.
std::string OwnerPrefix(const std::filesystem::path& target, const std::string& host) {
    return "." + target.filename().string() + "." + host + ".";
}

// "<folder>/.<name>.<host>.<pid>." and a random suffix: beside its place,
// out of sight, its maker known.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    return (FolderOf(target) / (OwnerPrefix(target, ThisHost()) + std::to_string(getpid()) + ".")).string();
}

int CreateOwnerOnly(const std::filesystem::path& target, std::filesystem::path& temporary) {
    std::string pattern = TemporaryPrefix(target) + "XXXXXX";
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    temporary = pattern;
    return descriptor;
}

int CreateShared(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryPrefix(target);
        for (int i = 0; i < 6; ++i) name += kLetters[pick(device)];
        // O_EXCL: never an existing file; 0666 less the umask, like any new file.
        const int descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        temporary = name;
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;  // the rename stands; only its durability is at stake
    fsync(descriptor);
    close(descriptor);
}

StagedFile::StagedFile(std::filesystem::path target, Access access) : target_(std::move(target)) {
    if (target_.empty() || !target_.has_filename())
        throw SessionError("Nome de arquivo vazio ou inválido: '" + target_.string() + "'");
    descriptor_ =
        access == Access::OwnerOnly ? CreateOwnerOnly(target_, temporary_) : CreateShared(target_, temporary_);
    if (descriptor_ < 0)
        throw SessionError("Não foi possível criar um arquivo temporário em " + FolderOf(target_).string() +
                           " para gravar " + target_.string() + ": " + SystemError());
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      descriptor_(other.descriptor_),
      committed_(other.committed_) {
    other.descriptor_ = -1;
    other.committed_ = true;  // nothing left for the moved-from object to remove
}

StagedFile::~StagedFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!committed_) unlink(temporary_.c_str());
}

void StagedFile::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(descriptor_, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw SessionError("Falha ao gravar " + temporary_.string() + ": " + SystemError());
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void StagedFile::SetMode(unsigned mode) {
    if (fchmod(descriptor_, static_cast<mode_t>(mode & 07777)) != 0)
        throw SessionError("Não foi possível ajustar as permissões de " + temporary_.string() + ": " + SystemError());
}

void StagedFile::Commit() {
    if (committed_) return;
    if (fsync(descriptor_) != 0)
        throw SessionError("Falha ao gravar no disco " + temporary_.string() + ": " + SystemError());
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0) throw SessionError("Falha ao fechar " + temporary_.string() + ": " + SystemError());
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw SessionError("Não foi possível pôr " + temporary_.string() + " no lugar de " + target_.string() + ": " +
                           SystemError());
    committed_ = true;
    SyncFolder(FolderOf(target_));
}

int StagedFile::RemoveLeftoversOfDeadProcesses(const std::filesystem::path& target) {
    const std::string prefix = OwnerPrefix(target, ThisHost());
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), error)) {
        const std::string name = entry.path().filename().string();
        // "<pid>." and six random characters follow the host
        if (!LeftByDeadProcess(name, prefix, '.', 6)) continue;
        // The file and what SQLite kept beside it while the maker wrote it.
        std::error_code ignored;
        for (const char* companion : {"", "-journal", "-wal", "-shm"})
            if (std::filesystem::remove(entry.path().string() + companion, ignored) && *companion == '\0') ++removed;
    }
    return removed;
}

}  // namespace session
