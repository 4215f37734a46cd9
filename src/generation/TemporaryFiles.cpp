#include "TemporaryFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "ProcessIdentity.h"

namespace generation {

namespace {

using session::ThisHost;

constexpr std::string_view kPrefix = ".integracao-neogrid.";
constexpr std::string_view kSuffix = ".tmp";

// What TERM or INT removes: a file; a lock file, when no other process holds
// it; a folder, once the files listed in it are gone.
enum class Litter : unsigned char { File, LockFile, Folder };

// Fixed storage that a signal handler may read: paths are copied in, never
// allocated, and a slot is taken or given back by one atomic flag.
struct Slot {
    std::atomic<bool> used{false};
    Litter litter = Litter::File;
    int fd = -1;  // the lock file's, open in this process
    char path[4096] = {};
};
std::array<Slot, 64> slots;
std::mutex slotsMutex;  // between threads; the handler only reads

void Remove(Litter litter) {
    for (Slot& slot : slots) {
        if (!slot.used.load() || slot.litter != litter) continue;
        if (litter == Litter::File) ::unlink(slot.path);
        if (litter == Litter::Folder) ::rmdir(slot.path);
        if (litter == Litter::LockFile) {
            // Only when no other run holds a byte of it, as its owner would.
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            if (::fcntl(slot.fd, F_OFD_SETLK, &whole) == 0) ::unlink(slot.path);
        }
    }
}

void OnSignal(int signal) {
    Remove(Litter::File);
    Remove(Litter::LockFile);
    Remove(Litter::Folder);
    const char* text = signal == SIGINT
                           ? "\nintegracao-neogrid: interrompido (Ctrl+C); arquivos temporários removidos\n"
                           : "\nintegracao-neogrid: interrompido (SIGTERM); arquivos temporários removidos\n";
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void List(const std::filesystem::path& path, Litter litter, int fd) {
    const std::string text = path.string();
    std::lock_guard lock(slotsMutex);
    for (Slot& slot : slots) {
        if (slot.used.load() || text.size() >= sizeof slot.path) continue;
        std::memcpy(slot.path, text.c_str(), text.size() + 1);
        slot.litter = litter;
        slot.fd = fd;
        slot.used.store(true);
        return;
    }
    // No slot free (or a path too long): it is still removed by its owner,
    // and by a later run if this one is killed.
}

}  // namespace

std::filesystem::path TemporaryFileName(const std::filesystem::path& finalPath) {
    static std::atomic<unsigned> counter{0};
    return finalPath.parent_path() /
           (std::string(kPrefix) + ThisHost() + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + "." +
            finalPath.filename().string() + std::string(kSuffix));
}

std::string TemporaryNamesOfThisProcess() {
    return std::string(kPrefix) + ThisHost() + "." + std::to_string(getpid()) + ".*" + std::string(kSuffix);
}

void ListTemporaryFile(const std::filesystem::path& path) { List(path, Litter::File, -1); }

void ListTemporaryFolder(const std::filesystem::path& folder) { List(folder, Litter::Folder, -1); }

void ListLockFile(int fd, const std::filesystem::path& path) { List(path, Litter::LockFile, fd); }

void UnlistTemporaryFile(const std::filesystem::path& path) {
    const std::string text = path.string();
    std::lock_guard lock(slotsMutex);
    for (Slot& slot : slots)
        if (slot.used.load() && text == slot.path) {
            slot.used.store(false);
            return;
        }
}

void RemoveTemporaryFilesOnSignal() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

SignalsHeld::~SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

int RemoveLeftoversOfDeadRuns(const std::filesystem::path& folder) {
    const std::string hostPart = std::string(kPrefix) + ThisHost() + ".";
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // "<pid>.<counter>.<final name>.tmp" follows the host
        if (!name.ends_with(kSuffix) || !session::LeftByDeadProcess(name, hostPart, '.')) continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && std::filesystem::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace generation
