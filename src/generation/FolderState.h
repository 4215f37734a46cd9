#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace generation {

// What the files of a folder were when a run began: each one's identity
// (device, inode, size, modification and change times). A file that another
// run put in place since then is another file, or the same one changed,
// whatever the clocks of this host, of a file server or of a frozen test say.
class FolderState {
public:
    FolderState() = default;
    // A folder that cannot be read holds nothing: every file found later is new.
    static FolderState Read(const std::filesystem::path& folder);

    // The file at `path` (a name in the folder read) is as it was: still
    // absent, or the same file unchanged.
    bool Unchanged(const std::filesystem::path& path) const;

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Identity& other) const;
    };
    static std::optional<Identity> IdentityOf(const std::filesystem::path& path);

    std::map<std::string, Identity> files_;
};

}  // namespace generation
