#pragma once

#include <filesystem>
#include <string>

namespace generation {

// The hidden names under which a run writes its files until it puts them in
// place: ".integracao-neogrid.<host>.<process>.<counter>.<final name>.tmp",
// in the folder of the final file. The host and process name a run that
// left a file behind, so that a later run can tell whether it is gone.
std::filesystem::path TemporaryFileName(const std::filesystem::path& finalPath);
// The names of every temporary file of this process, as a shell pattern
// (".integracao-neogrid.<host>.<process>.*.tmp"), for a message.
std::string TemporaryNamesOfThisProcess();

// Every temporary file of this process is listed from its creation until it
// is put in place or removed, so that a stopped run can remove them.
void ListTemporaryFile(const std::filesystem::path& path);
void UnlistTemporaryFile(const std::filesystem::path& path);
// A working folder of this process, removed after the listed files in it
// (it must hold no others by then); unlisted as a file is.
void ListTemporaryFolder(const std::filesystem::path& folder);
// A lock file that only runs use, removed when no other process holds it;
// `fd` is this process's open file of it. Unlisted as a file is.
void ListLockFile(int fd, const std::filesystem::path& path);

// Makes TERM and INT remove this process's listed temporary files, lock
// files and folders, say so on standard error and end the process as the
// signal would. For the program's unattended commands; a host program keeps
// its own signal handling.
void RemoveTemporaryFilesOnSignal();

// Signals held back while a set of files is put in place (a set is never
// left half replaced by TERM or INT); they arrive when the object goes.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// Removes from `folder` the temporary files that a run of the module on this
// host left when it was killed: only names of the module's own pattern whose
// process no longer runs. Returns how many were removed.
int RemoveLeftoversOfDeadRuns(const std::filesystem::path& folder);

}  // namespace generation
