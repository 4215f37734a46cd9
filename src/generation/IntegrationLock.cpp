#include "IntegrationLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "GenerationError.h"
#include "LockWait.h"
#include "SystemErrorText.h"
#include "TemporaryFiles.h"

namespace generation {

namespace {

struct flock ByteOf(std::int32_t integration, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = integration;
    range.l_len = 1;
    return range;
}

}  // namespace

IntegrationLock::IntegrationLock(const std::filesystem::path& lockFile, std::int32_t integration, bool removeWhenDone)
    : path_(lockFile), removeWhenDone_(removeWhenDone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(data::kLockWaitMilliseconds);
    for (;;) {
        Acquire(integration, deadline);
        if (!removeWhenDone_) return;
        // A file removed by the run that held it while this one waited locks nothing:
        // only the file still under the name counts.
        struct stat held {
        }, named{};
        if (::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            // TERM or INT in the middle of the run removes it as the run's end would.
            ListLockFile(fd_, path_);
            return;
        }
        ::close(fd_);
        fd_ = -1;
    }
}

void IntegrationLock::Acquire(std::int32_t integration, std::chrono::steady_clock::time_point deadline) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw GenerationError("Não foi possível abrir o arquivo de bloqueio das integrações " + path_.string() + ": " +
                              data::SystemErrorText(errno));
    for (;;) {
        struct flock range = ByteOf(integration, F_WRLCK);
        if (::fcntl(fd_, F_OFD_SETLK, &range) == 0) return;
        const int error = errno;
        if ((error != EAGAIN && error != EACCES && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            if (error == EAGAIN || error == EACCES)
                throw GenerationError("A integração " + std::to_string(integration) +
                                      " está sendo gerada por outra execução (esperou " +
                                      std::to_string(data::kLockWaitMilliseconds / 1000) +
                                      " s); nenhum arquivo foi gravado. Tente de novo quando ela terminar");
            throw GenerationError("Não foi possível bloquear a integração " + std::to_string(integration) + " em " +
                                  path_.string() + ": " + data::SystemErrorText(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

IntegrationLock::~IntegrationLock() {
    if (fd_ < 0) return;
    if (removeWhenDone_) {
        UnlistTemporaryFile(path_);
        // Removed only when no other run holds a byte of it; one waiting on it sees the
        // name gone and makes a new file.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd_, F_OFD_SETLK, &whole) == 0) ::unlink(path_.c_str());
    }
    ::close(fd_);  // closing the open file releases its locks
}

std::filesystem::path IntegrationLockFile(const std::filesystem::path& database) {
    return database.parent_path() / ("." + database.filename().string() + ".integracoes.lock");
}

}  // namespace generation
