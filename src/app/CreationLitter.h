#pragma once

#include <filesystem>
#include <vector>

namespace app {

// What criar-banco makes on its way: the settings file and the embedded
// database under hidden names beside their places, and on a server a work
// folder in the system's temporary folder holding the embedded copy the
// server's rows are made from. TERM and INT remove them (the program's signal
// handling lists them while they exist); a later criar-banco removes those of
// a process of this host that was killed.

// Lists files (and what SQLite keeps beside a database) for removal on TERM
// or INT while the object lives.
class RemovedOnSignal {
public:
    explicit RemovedOnSignal(std::vector<std::filesystem::path> files);
    ~RemovedOnSignal();
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // A database file with its journal, write-ahead log and shared memory.
    static std::vector<std::filesystem::path> DatabaseFiles(const std::filesystem::path& database);

private:
    std::vector<std::filesystem::path> files_;
};

// A private folder in the system's temporary folder, named for this host and
// process, removed with what it holds when the object goes, or by TERM or INT
// with the database files made in it (DatabaseFiles of `Database()`).
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Where the embedded copy goes.
    std::filesystem::path Database() const { return path_ / "erp.db"; }

    // Removes the work folders that killed processes of this host left in
    // `parent` (the system's temporary folder unless given); returns how many.
    static int RemoveLeftoversOfDeadProcesses(const std::filesystem::path& parent = {});

private:
    std::filesystem::path path_;
};

}  // namespace app
