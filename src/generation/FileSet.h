#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "ExchangeFile.h"
#include "FolderState.h"

namespace generation {

// The files of one integration in a run, kept under their temporary names
// until every writer succeeded, then put in place together: the pick-up agent
// never sees a set mixed from two runs. Place() renames them all, keeping the
// older files of those names aside; Confirm() lets the older files go,
// Revert() (or the set's end without Confirm) brings them back and removes
// the new ones.
class FileSet {
public:
    // `before`: the folder as the run found it when it began.
    explicit FileSet(FolderState before) : before_(std::move(before)) {}
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // A finished file joins the set.
    void Add(std::unique_ptr<ExchangeFile> file);
    bool Holds(const std::filesystem::path& finalPath) const;
    const std::vector<std::unique_ptr<ExchangeFile>>& Files() const { return files_; }

    // Raises naming the file that could not be put in place; the folder is
    // then as it was before. A file of one of the names that is not as the
    // run found it came from another run meanwhile (two runs in one second
    // give the same Mtrix names): it is never replaced in silence.
    void Place();
    void Confirm();
    void Revert();
    // Nothing put in place: the new files stay under their temporary names.
    void KeepUnderTemporaryNames();

private:
    struct Placed {
        std::filesystem::path target;
        std::filesystem::path older;  // where the older file waits; empty when there was none
        bool olderMoved = false;      // moved there (no second name): the target lacks it
        bool newPlaced = false;
    };
    void Undo(std::vector<Placed>& placed);

    FolderState before_;
    std::vector<std::unique_ptr<ExchangeFile>> files_;
    std::vector<Placed> placed_;
};

}  // namespace generation
