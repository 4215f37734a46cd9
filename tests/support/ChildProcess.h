#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A program started in a process of its own, its output and errors in one
// file, its input from a file (nothing when not given), with variables of
// the environment set for it alone; killed and waited for when the object
// goes, if the test did not wait.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log,
                 const std::map<std::string, std::string>& environment = {}, const std::filesystem::path& input = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    void Signal(int signal) const;
    // The exit status, or 128 + the signal that ended it.
    int Wait();
    // The same once it ended within `wait`; nothing while it still runs.
    std::optional<int> WaitAtMost(std::chrono::milliseconds wait);
    std::string Log() const;

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

}  // namespace testsupport
