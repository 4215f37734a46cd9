/*
 * Holds a database transaction open in a forked process so a test can meet its locks. Two pipes
 * keep the sides in step: the child reports whether its opening statements worked, then waits for
 * one byte before running the closing ones.
 */
#include "LockingProcess.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

[[noreturn]] void RunChild(const std::filesystem::path& database, const std::string& begin, const std::string& end,
                           int lockedWrite, int releaseRead) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const char state = ok ? '1' : '0';
    // The write comes first in the expression, so a failure is reported too and the parent is not
    // left waiting.
    ok = write(lockedWrite, &state, 1) == 1 && ok;
    char signal = 0;
    ok = read(releaseRead, &signal, 1) == 1 && ok;
    ok = sqlite3_exec(db, end.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    sqlite3_close(db);
    // _exit skips the exit handlers and stream buffers copied from the parent.
    _exit(ok ? 0 : 1);
}

}  // namespace

LockingProcess::LockingProcess(const std::filesystem::path& database, const std::string& begin,
                               const std::string& end) {
    int locked[2], release[2];
    if (pipe(locked) != 0 || pipe(release) != 0) throw std::runtime_error("pipe falhou");
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork falhou");
    if (child_ == 0) RunChild(database, begin, end, locked[1], release[0]);
    // With this end closed here, the read below ends if the child dies without reporting.
    close(locked[1]);
    close(release[0]);
    release_ = release[1];
    char state = 0;
    const bool told = read(locked[0], &state, 1) == 1;
    close(locked[0]);
    if (!told || state != '1') {
        // A constructor that throws gets no destructor call, so the child is collected here.
        Finish();
        throw std::runtime_error("o outro processo não abriu a transação: " + begin);
    }
}

LockingProcess::~LockingProcess() { Finish(); }

bool LockingProcess::Finish() {
    if (finished_) return succeeded_;
    finished_ = true;
    const bool released = write(release_, "1", 1) == 1;
    close(release_);
    int status = 0;
    succeeded_ = waitpid(child_, &status, 0) == child_ && released && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return succeeded_;
}

}  // namespace testsupport
