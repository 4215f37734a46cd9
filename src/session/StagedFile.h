#pragma once

#include <filesystem>
#include <string_view>

namespace session {

// A file made whole under a temporary name in the folder of its place and put
// there by rename only on Commit, so that readers see the old file or the new
// one, never a part. Until then the place is untouched; a file never
// committed is removed when the object goes. Failures raise SessionError
// naming the file.
class StagedFile {
public:
    enum class Access {
        OwnerOnly,  // mode 0600 from creation (mkstemp): the file may hold secrets
        Shared,     // mode 0666 less the process's umask, as a new file gets
    };

    StagedFile(std::filesystem::path target, Access access);
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    // Where the content is made; others (SQLite) may write it by this name.
    const std::filesystem::path& Temporary() const { return temporary_; }

    void Write(std::string_view text);
    // Gives the file these permission bits (those of a file it replaces).
    void SetMode(unsigned mode);
    // Flushes the content to the disk, renames the file into place and
    // flushes the folder, so the new name survives a crash.
    void Commit();

    // Removes the temporary files of `target` that a process of this host
    // left when it was killed (and what SQLite kept beside them); those of a
    // process still running stay. Returns how many were removed.
    static int RemoveLeftoversOfDeadProcesses(const std::filesystem::path& target);

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

// Flushes a folder's entries (a rename in it) to the disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace session
