/*
 * Records the lstat identity of each file in a folder under its bare name, then compares a later
 * lstat of that name with the record.
 */
#include "FolderState.h"

#include <sys/stat.h>

namespace generation {

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool FolderState::Identity::operator==(const Identity& other) const {
    // The change time also catches a file rewritten at the same size whose modification time was
    // set back.
    return device == other.device && inode == other.inode && size == other.size && SameTime(modified, other.modified) &&
           SameTime(changed, other.changed);
}

std::optional<FolderState::Identity> FolderState::IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return Identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

FolderState FolderState::Read(const std::filesystem::path& folder) {
    FolderState state;
    std::error_code error;
    // A name that vanishes between the listing and its lstat is left out, so it counts as absent.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (const auto identity = IdentityOf(entry.path()))
            state.files_.emplace(entry.path().filename().string(), *identity);
    return state;
}

bool FolderState::Unchanged(const std::filesystem::path& path) const {
    const auto now = IdentityOf(path);
    const auto before = files_.find(path.filename().string());
    if (before == files_.end()) return !now;
    // A file deleted since the start has no identity now and counts as changed.
    return now && *now == before->second;
}

}  // namespace generation
