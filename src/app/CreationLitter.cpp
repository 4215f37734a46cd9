/*
 * Tracks what an installation leaves on disk while it runs, in a list the generation functions
 * hold and that outlives these objects. Constructors add paths to it and destructors take them
 * off, so an object must live as long as its files may exist. A separate sweep, run by name alone,
 * deletes work folders whose process has died.
 */
#include "CreationLitter.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Commands.h"
#include "ProcessIdentity.h"
#include "TemporaryFiles.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWorkFolderPrefix = "integracao-neogrid-";

// "integracao-neogrid-<host>.<pid>-": the part of a work folder's name that
// names its maker; six random characters follow.
std::string OwnerPrefix() { return std::string(kWorkFolderPrefix) + session::ThisHost() + "."; }

}  // namespace

RemovedOnSignal::RemovedOnSignal(std::vector<fs::path> files) : files_(std::move(files)) {
    for (const auto& file : files_) generation::ListTemporaryFile(file);
}

RemovedOnSignal::~RemovedOnSignal() {
    for (const auto& file : files_) generation::UnlistTemporaryFile(file);
}

std::vector<fs::path> RemovedOnSignal::DatabaseFiles(const fs::path& database) {
    std::vector<fs::path> files{database};
    for (const char* companion : {"-journal", "-wal", "-shm"}) files.emplace_back(database.string() + companion);
    return files;
}

WorkFolder::WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / (OwnerPrefix() + std::to_string(getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the six random characters over the X's in the string's own buffer, so the
    // folder's name is known only after it returns.
    if (!mkdtemp(pattern.data()))
        throw CommandError("Não foi possível criar uma pasta de trabalho em " + fs::temp_directory_path().string());
    path_ = pattern;
    // The names are listed before a database exists, so a signal during its creation finds them.
    for (const auto& file : RemovedOnSignal::DatabaseFiles(Database())) generation::ListTemporaryFile(file);
    generation::ListTemporaryFolder(path_);
}

WorkFolder::~WorkFolder() {
    for (const auto& file : RemovedOnSignal::DatabaseFiles(Database())) generation::UnlistTemporaryFile(file);
    generation::UnlistTemporaryFile(path_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

int WorkFolder::RemoveLeftoversOfDeadProcesses(const fs::path& parent) {
    std::error_code error;
    const fs::path folder = parent.empty() ? fs::temp_directory_path(error) : parent;
    const std::string prefix = OwnerPrefix();
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // "<pid>-" and six random characters follow the host
        std::error_code ignored;
        // With host pc1, integracao-neogrid-pc1.4321-Ab3dE9 is removed only if process 4321 is
        // dead and the entry is a folder.
        if (!session::LeftByDeadProcess(name, prefix, '-', 6) || !entry.is_directory(ignored)) continue;
        if (fs::remove_all(entry.path(), ignored) > 0) ++removed;
    }
    return removed;
}

}  // namespace app
