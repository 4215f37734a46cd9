#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace generation {

// Holds one integration for a run, so that two runs of it (two unattended
// runs, or one and a manual export, in any processes of this host) never
// write its files at once. One lock file serves every integration of a
// database: each holds the byte at its identifier, with a lock of the open
// file (not of the process), so that two runs in one process exclude each
// other too; the system lets it go when the process ends, however it ends.
class IntegrationLock {
public:
    // Waits for the module's lock wait, then raises saying that another run
    // holds the integration. With `removeWhenDone`, the last run to let the
    // file go removes it (a lock file in an integration's own folder, which
    // the partner's pick-up agent reads, is there only while a run works).
    IntegrationLock(const std::filesystem::path& lockFile, std::int32_t integration, bool removeWhenDone = false);
    ~IntegrationLock();
    IntegrationLock(const IntegrationLock&) = delete;
    IntegrationLock& operator=(const IntegrationLock&) = delete;

private:
    void Acquire(std::int32_t integration, std::chrono::steady_clock::time_point deadline);

    std::filesystem::path path_;
    bool removeWhenDone_ = false;
    int fd_ = -1;
};

// The lock file of a database file: beside it, hidden.
std::filesystem::path IntegrationLockFile(const std::filesystem::path& database);

}  // namespace generation
