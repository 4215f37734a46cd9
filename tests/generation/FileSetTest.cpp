// A set of exchange files put in place together, or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "FileSet.h"
#include "GenerationError.h"
#include "GenerationFixture.h"
#include "TempDir.h"

namespace generationtest {

namespace {

// Exercises a set of exchange files against a real temporary folder holding two older files. The
// order is fixed: the folder's state is read first, written files are handed to the set with Add,
// Place puts them all under their final names, and Confirm or Revert ends the matter. Written
// makes one such file with a single line, which does not show at its target until Place. The tests
// then compare contents and the exact list of names, so a leftover working file would fail them
// too.
std::unique_ptr<generation::ExchangeFile> Written(const std::filesystem::path& path, const std::string& line) {
    auto file = std::make_unique<generation::ExchangeFile>(path);
    file->WriteLine(line);
    return file;
}

class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The content names the file, so a test can tell an older file that was kept or brought
        // back from a new one. The temporary stream closes at the end of the statement, which
        // writes the text out.
        for (const char* name : {"A.txt", "B.txt"}) std::ofstream(dir.File(name)) << "anterior " << name;
    }
    // The folder as a run finds it when it begins.
    generation::FolderState Found() const { return generation::FolderState::Read(dir.Path()); }
    std::string Read(const char* name) const { return GenerationFixture::ReadFile(dir.File(name)); }
    std::vector<std::string> Names() const { return GenerationFixture::FilesIn(dir.Path()); }

    testsupport::TempDir dir;
};

}  // namespace

// Covers three situations at once: A.txt is replaced, B.txt is not in the set and stays untouched,
// and C.txt is new.
TEST_F(FileSetTest, PlacedAndConfirmedReplacesTheOlderFiles) {
    generation::FileSet set(Found());
    set.Add(Written(dir.File("A.txt"), "novo A"));
    set.Add(Written(dir.File("C.txt"), "novo C"));
    EXPECT_EQ(Read("A.txt"), "anterior A.txt");  // nothing in place before Place
    set.Place();
    set.Confirm();
    EXPECT_EQ(Read("A.txt"), "\xEF\xBB\xBFnovo A\r\n");
    EXPECT_EQ(Read("B.txt"), "anterior B.txt");
    EXPECT_EQ(Read("C.txt"), "\xEF\xBB\xBFnovo C\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.txt", "B.txt", "C.txt"}));
}

TEST_F(FileSetTest, RevertedOrNeverPlacedLeavesTheFolderAsItWas) {
    for (const bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "revertido" : "nunca posto");
        {
            // The inner block destroys the set before the folder is checked. In the round without
            // Place, that destruction alone has to clear away the written files.
            generation::FileSet set(Found());
            set.Add(Written(dir.File("A.txt"), "novo A"));
            set.Add(Written(dir.File("C.txt"), "novo C"));
            if (placed) {
                set.Place();
                EXPECT_EQ(Read("C.txt"), "\xEF\xBB\xBFnovo C\r\n");
                // Has to undo both kinds of placement: A.txt gets its older content back, and
                // C.txt, which had no predecessor, disappears.
                set.Revert();
            }
        }
        EXPECT_EQ(Names(), (std::vector<std::string>{"A.txt", "B.txt"}));
        EXPECT_EQ(Read("A.txt"), "anterior A.txt");
    }
}

TEST_F(FileSetTest, AFileThatCannotGoInPlaceUndoesTheOthers) {
    // B.txt is a folder now: the second file cannot take its name
    std::filesystem::remove(dir.File("B.txt"));
    std::filesystem::create_directory(dir.File("B.txt"));
    // A file inside keeps the folder from being removed as an empty one, so B.txt cannot be
    // cleared out of the way.
    std::ofstream(dir.File("B.txt") / "dentro") << "x";
    {
        // The state is read after B.txt became a folder, so the refusal comes from the name being
        // taken and not from a change made since.
        generation::FileSet set(Found());
        set.Add(Written(dir.File("A.txt"), "novo A"));
        set.Add(Written(dir.File("B.txt"), "novo B"));
        try {
            set.Place();
            FAIL() << "posto sobre uma pasta";
        } catch (const generation::GenerationError& error) {
            EXPECT_NE(std::string(error.what()).find("B.txt"), std::string::npos) << error.what();
        }
        // Checked while the set still exists: the failing Place itself must have restored A.txt.
        // The same check after the block shows that the destructor leaves it alone.
        EXPECT_EQ(Read("A.txt"), "anterior A.txt");
    }
    EXPECT_EQ(Read("A.txt"), "anterior A.txt");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.txt", "B.txt"}));
}

TEST_F(FileSetTest, AFileAnotherRunPutInPlaceMeanwhileIsNotReplaced) {
    using Clock = std::filesystem::file_time_type::clock;
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const std::filesystem::path&)> meanwhile;  // what another run did to it
    };
    // Builds the other run's file beside the target and renames it over, so the name leads to a
    // different file. The time is set before the rename, which keeps it.
    const auto placedByRename = [](const std::filesystem::path& file, std::filesystem::file_time_type::duration age) {
        const std::string theirs = file.string() + ".outro";
        std::ofstream(theirs) << "da outra execução";
        std::filesystem::last_write_time(theirs, Clock::now() - age);
        std::filesystem::rename(theirs, file);
    };
    // The file dated 36 years back shows that looking for a newer time is not enough, and the
    // appended "+" changes a file that stays the same one.
    const std::vector<Case> cases{
        {"outro arquivo posto no lugar", "A.txt", [&](const auto& file) { placedByRename(file, {}); }},
        {"outro arquivo datado de 1990, de uma pasta de rede com outro relógio", "A.txt",
         [&](const auto& file) { placedByRename(file, std::chrono::hours(24 * 365 * 36)); }},
        {"o mesmo arquivo regravado", "B.txt", [](const auto& file) { std::ofstream(file, std::ios::app) << "+"; }},
        {"um arquivo novo onde não havia", "N.txt", [](const auto& file) { std::ofstream(file) << "da outra"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path target = dir.File(c.file);
        // Read anew for each case, so what the previous case left in the folder counts as found
        // and not as a change.
        generation::FileSet set(Found());
        set.Add(Written(target, "novo"));
        // Must come between reading the state and Place: any earlier and the change would belong
        // to the state found.
        c.meanwhile(target);
        const std::string theirs = GenerationFixture::ReadFile(target);
        try {
            set.Place();
            FAIL() << "substituído em silêncio";
        } catch (const generation::GenerationError& error) {
            EXPECT_NE(std::string(error.what()).find("foi gravado por outra execução"), std::string::npos)
                << error.what();
        }
        // The refusal must also leave the other run's content as it was, not merely raise an
        // error.
        EXPECT_EQ(GenerationFixture::ReadFile(target), theirs);
    }
}

TEST_F(FileSetTest, FilesAsTheRunFoundThemAreReplacedWhateverTheirTimes) {
    // older files dated ahead of this host's clock (a file server's clock, a clock stepped back)
    std::filesystem::last_write_time(dir.File("A.txt"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(24 * 365));
    // The future date is set before this line and so belongs to the state found; a time ahead of
    // the clock is no sign of another run by itself.
    generation::FileSet set(Found());
    set.Add(Written(dir.File("A.txt"), "novo A"));
    set.Add(Written(dir.File("B.txt"), "novo B"));
    set.Place();
    set.Confirm();
    EXPECT_EQ(Read("A.txt"), "\xEF\xBB\xBFnovo A\r\n");
    EXPECT_EQ(Read("B.txt"), "\xEF\xBB\xBFnovo B\r\n");
}

}  // namespace generationtest
