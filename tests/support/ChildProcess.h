#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// How a child process is started beside its program and arguments.
struct ChildSetup {
    // Variables of the environment set for it alone, and those it goes without.
    std::map<std::string, std::string> environment{};
    std::vector<std::string> unset{};
    // Its input (nothing when empty).
    std::filesystem::path input{};
    // Its errors apart from its output (with the output in the log when empty).
    std::filesystem::path errors{};
};

// A program started in a process of its own (found on PATH when named
// without a folder), its output and errors in one file (or its errors in a
// file of their own), its input from a file; killed and waited for when the
// object goes, if the test did not wait. The one way the tests start a
// program and read what it printed.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log,
                 const ChildSetup& setup);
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
    // The signal that ended it, 0 when it exited (once waited for).
    int EndingSignal() const { return signal_; }
    std::string Log() const;
    // Its errors, when they went to a file of their own.
    std::string Errors() const;

private:
    void Ended(int status);

    std::filesystem::path log_, errors_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
    int signal_ = 0;
};

// `program` run to its end with `args`: its exit status (128 + a signal that
// ended it) and what it printed, output and errors together.
struct ProgramRun {
    int status = 0;
    std::string output;
};
ProgramRun RunToEnd(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log,
                    const ChildSetup& setup = {});

}  // namespace testsupport
