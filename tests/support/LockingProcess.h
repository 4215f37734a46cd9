#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>

namespace testsupport {

// A second process (fork) that opens a database with SQLite, runs `begin`
// (say "BEGIN IMMEDIATE; INSERT ...") and holds that transaction until
// Finish, which lets it run `end` ("COMMIT") and waits for it.
class LockingProcess {
public:
    LockingProcess(const std::filesystem::path& database, const std::string& begin, const std::string& end = "COMMIT");
    ~LockingProcess();
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    // Whether `begin` and then `end` both succeeded in the other process.
    bool Finish();

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool finished_ = false;
    bool succeeded_ = false;
};

}  // namespace testsupport
