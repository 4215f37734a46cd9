/*
 * Starts a program with posix_spawnp, its output going to files, and collects how it ended. The
 * main constructor prepares arguments, environment and redirections before the spawn. After that,
 * Running, Wait, WaitAtMost and the destructor share one record: whichever sees the end first
 * stores it through Ended, and the process is not waited for again. Log and Errors read the files
 * at the moment of the call, so while the child runs they give only what it has written so far.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& log, const ChildSetup& setup)
    : log_(log), errors_(setup.errors) {
    // The argument array needs writable char pointers, so these copies must live until the spawn
    // returns.
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        const bool unset = std::find(setup.unset.begin(), setup.unset.end(), name) != setup.unset.end();
        // Variables to be replaced are left out here and added below, so no name appears twice. A
        // name both set and unset ends up set.
        if (!setup.environment.contains(name) && !unset) variables.push_back(text);
    }
    for (const auto& [name, value] : setup.environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, setup.input.empty() ? "/dev/null" : setup.input.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order. Errors are duplicated from the output already opened, so both
    // share one file position and don't overwrite each other.
    if (errors_.empty())
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno. The destructor does not run
    // after this throw, so no process is signalled.
    if (error != 0) throw std::runtime_error("não foi possível iniciar " + program + ": " + std::strerror(error));
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& log, const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& input)
    : ChildProcess(program, args, log, ChildSetup{.environment = environment, .input = input}) {}

ChildProcess::~ChildProcess() {
    // Once waited for, the process number may belong to another process and must not be killed.
    if (waited_) return;
    ::kill(pid_, SIGKILL);
    Wait();
}

void ChildProcess::Ended(int status) {
    waited_ = true;
    // A program killed by signal 9 gets signal_ 9 and status 137; one that exits with 3 gets 0 and
    // 3.
    signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + signal_;
}

bool ChildProcess::Running() {
    if (waited_) return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once while the child is still running.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    Ended(status);
    return false;
}

void ChildProcess::Signal(int signal) const { ::kill(pid_, signal); }

int ChildProcess::Wait() {
    if (!waited_) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        Ended(status);
    }
    return status_;
}

std::optional<int> ChildProcess::WaitAtMost(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The end is checked before the deadline, so even a wait of 0 looks once.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

std::string ChildProcess::Log() const { return ReadAll(log_); }

std::string ChildProcess::Errors() const { return errors_.empty() ? std::string() : ReadAll(errors_); }

ProgramRun RunToEnd(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log,
                    const ChildSetup& setup) {
    ChildProcess child(program, args, log, setup);
    const int status = child.Wait();
    return {status, child.Log()};
}

}  // namespace testsupport
