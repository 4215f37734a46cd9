/*
 * Streams lines of text through a memory buffer into a temporary file, which later takes its final
 * name by a rename. The constructor opens the file and queues the byte-order mark; WriteLine fills
 * the buffer, Flush empties it, Finish syncs and closes, and Commit renames. Lines must all come
 * before Finish, which gives up the descriptor. The placed_ and kept_ flags tell the destructor
 * whether the temporary file is still its own to delete. ExchangeFilePath builds the final path or
 * throws.
 */
#include "ExchangeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "GenerationError.h"
#include "SystemErrorText.h"
#include "TemporaryFiles.h"
#include "VisibleText.h"

namespace generation {

namespace {

constexpr std::size_t kFlushAt = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ExchangeFile::ExchangeFile(std::filesystem::path finalPath) : finalPath_(std::move(finalPath)) {
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporaryPath_ = TemporaryFileName(finalPath_);
        // Listed before it exists: a signal never finds it made and unlisted.
        ListTemporaryFile(temporaryPath_);
        // 0666 before the umask, as a file made by any other program.
        fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const int error = errno;
            // The destructor does not run when a constructor throws, so the name is unlisted here;
            // errno was saved first because this call may change it.
            UnlistTemporaryFile(temporaryPath_);
            // Only a name already taken earns another try, and the 102nd collision (attempt 101)
            // gives up.
            if (error != EEXIST || attempt > 100) Fail("criar", error);
        }
    }
    buffer_.reserve(kFlushAt + 4096);
    buffer_.append(kByteOrderMark);
}

ExchangeFile::~ExchangeFile() {
    if (fd_ >= 0) ::close(fd_);
    // Removed before it is unlisted, so the list covers the file for as long as it exists.
    if (!placed_ && !kept_) ::unlink(temporaryPath_.c_str());
    UnlistTemporaryFile(temporaryPath_);
}

void ExchangeFile::WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    ++lines_;
    if (buffer_.size() >= kFlushAt) Flush();
}

void ExchangeFile::Flush() {
    const char* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("gravar", errno);
        }
        // A write may take fewer bytes than asked: if 4096 of 65536 go, the next pass starts at
        // byte 4096 with 61440 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

void ExchangeFile::Finish() {
    if (finished_) return;
    Flush();
    if (::fsync(fd_) != 0) Fail("gravar", errno);
    const int fd = fd_;
    // Cleared before the close, so that when a failed close throws, the destructor does not close
    // the same number again.
    fd_ = -1;
    if (::close(fd) != 0) Fail("fechar", errno);
    finished_ = true;
}

void ExchangeFile::Commit() {
    Finish();
    // If this fails, placed_ is still false and the destructor deletes the temporary file.
    if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) Fail("substituir", errno);
    MarkPlaced();
}

void ExchangeFile::MarkPlaced() {
    placed_ = true;
    UnlistTemporaryFile(temporaryPath_);
}

void ExchangeFile::KeepUnderTemporaryName() {
    kept_ = true;
    UnlistTemporaryFile(temporaryPath_);
}

void ExchangeFile::Fail(const std::string& what, int error) const {
    throw GenerationError("Não foi possível " + what + " o arquivo " + finalPath_.string() + ": " +
                          data::SystemErrorText(error));
}

std::filesystem::path ExchangeFilePath(const std::string& folder, const std::string& fileName) {
    if (folder.find_first_not_of(" \t") == std::string::npos)
        throw GenerationError("A integração não tem pasta de arquivos (integracao_neogrid_caminho vazio); o arquivo " +
                              fileName + " não foi gravado");
    // Departs from the ERP's design: a relative folder or one with ".." is refused like an empty one.
    if (folder.front() != '/')
        throw GenerationError("A pasta de arquivos da integração (" + folder +
                              ") não é um caminho absoluto; o arquivo " + fileName + " não foi gravado");
    const std::filesystem::path folderPath(folder);
    // Whole path parts are compared: "/dados/../x" is refused, "/dados/a..b" passes.
    if (std::any_of(folderPath.begin(), folderPath.end(), [](const auto& part) { return part == ".."; }))
        throw GenerationError("A pasta de arquivos da integração (" + folder + ") contém \"..\"; o arquivo " +
                              fileName + " não foi gravado");
    // Without the cast, a signed char would make UTF-8 bytes negative, and accented names would
    // count as control characters.
    const bool control = std::any_of(fileName.begin(), fileName.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos || control)
        throw GenerationError("Nome de arquivo inválido: '" + data::VisibleText(fileName, data::kControlRules) +
                              "' (pasta " + folder + ")");
    return folder.back() == '/' ? folder + fileName : folder + "/" + fileName;
}

}  // namespace generation
