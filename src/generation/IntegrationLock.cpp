#include "IntegrationLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "GenerationError.h"
#include "LockWait.h"
#include "SystemText.h"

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

IntegrationLock::IntegrationLock(const std::filesystem::path& lockFile, std::int32_t integration) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw GenerationError("Não foi possível abrir o arquivo de bloqueio das integrações " + lockFile.string() +
                              ": " + SystemErrorText(errno));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(data::kLockWaitMilliseconds);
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
                                  lockFile.string() + ": " + SystemErrorText(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

IntegrationLock::~IntegrationLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the open file releases its locks
}

std::filesystem::path IntegrationLockFile(const std::filesystem::path& database) {
    return database.parent_path() / ("." + database.filename().string() + ".integracoes.lock");
}

}  // namespace generation
