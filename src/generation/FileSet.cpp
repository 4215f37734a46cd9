/*
 * Swaps finished files into their final names while keeping a way back. Place sets the older file
 * of each name aside and renames the new one in, noting in a Placed entry how far it got. Undo
 * reads those entries whether Place fails midway, Revert is called or the set ends unconfirmed.
 * Confirm deletes the older files and clears the entries, after which nothing can be brought back.
 */
#include "FileSet.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "GenerationError.h"
#include "StagedFile.h"
#include "SystemErrorText.h"
#include "TemporaryFiles.h"

namespace generation {

namespace {

// Keeps the file now at `target` under a hidden name beside it: a second name
// for the same file where the file system allows, so that the final name
// never goes missing; else the file is moved there.
void SetAside(const std::filesystem::path& target, std::filesystem::path& older, bool& moved) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(target, error);
    if (!std::filesystem::exists(status)) return;
    // The status is that of the name itself, so a symbolic link is refused here just as a folder
    // is.
    if (!std::filesystem::is_regular_file(status))
        throw GenerationError("Não foi possível substituir " + target.string() + ": não é um arquivo comum");
    const std::filesystem::path aside = TemporaryFileName(target);
    if (::link(target.c_str(), aside.c_str()) == 0) {
        older = aside;
        return;
    }
    // Leaves the target name vacant until Place renames the new file in, which Undo must know from
    // `moved`.
    if (std::rename(target.c_str(), aside.c_str()) == 0) {
        older = aside;
        moved = true;
        return;
    }
    throw GenerationError("Não foi possível guardar o arquivo anterior " + target.string() + ": " +
                          data::SystemErrorText(errno));
}

}  // namespace

FileSet::~FileSet() {
    if (!placed_.empty()) Revert();
}

void FileSet::Add(std::unique_ptr<ExchangeFile> file) {
    file->Finish();
    files_.push_back(std::move(file));
}

bool FileSet::Holds(const std::filesystem::path& finalPath) const {
    for (const auto& file : files_)
        if (file->Path() == finalPath) return true;
    return false;
}

void FileSet::Place() {
    // The whole set is checked before the first rename, so a conflict on the last file still
    // leaves the folder untouched.
    for (const auto& file : files_)
        if (!before_.Unchanged(file->Path()))
            throw GenerationError("o arquivo " + file->Path().string() +
                                  " foi gravado por outra execução depois do início desta e não será substituído");
    std::vector<Placed> placed;
    try {
        for (const auto& file : files_) {
            // The entry joins the list before its file is touched, so a throw in SetAside or in
            // the rename leaves Undo an exact record.
            Placed& entry = placed.emplace_back();
            entry.target = file->Path();
            SetAside(entry.target, entry.older, entry.olderMoved);
            if (std::rename(file->TemporaryPath().c_str(), entry.target.c_str()) != 0)
                throw GenerationError("Não foi possível substituir o arquivo " + entry.target.string() + ": " +
                                      data::SystemErrorText(errno));
            entry.newPlaced = true;
            file->MarkPlaced();
        }
    } catch (...) {
        Undo(placed);
        throw;
    }
    placed_ = std::move(placed);
    if (!files_.empty()) session::SyncFolder(files_.front()->Path().parent_path());
}

void FileSet::Confirm() {
    for (const Placed& entry : placed_)
        if (!entry.older.empty()) ::unlink(entry.older.c_str());
    placed_.clear();
}

void FileSet::Revert() { Undo(placed_); }

void FileSet::KeepUnderTemporaryNames() {
    for (const auto& file : files_) file->KeepUnderTemporaryName();
}

void FileSet::Undo(std::vector<Placed>& placed) {
    // Last placed first; an older file goes back under its name in one rename,
    // which also takes the new file away.
    for (auto entry = placed.rbegin(); entry != placed.rend(); ++entry) {
        // With a second link made but no new file placed, both names are one file and a rename
        // between them would do nothing; the hidden name is then unlinked instead.
        if (!entry->older.empty() && (entry->newPlaced || entry->olderMoved))
            std::rename(entry->older.c_str(), entry->target.c_str());
        else if (!entry->older.empty())
            ::unlink(entry->older.c_str());
        else if (entry->newPlaced)
            ::unlink(entry->target.c_str());
    }
    placed.clear();
}

}  // namespace generation
