// A set of exchange files put in place together, or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <thread>

#include "FileSet.h"
#include "GenerationError.h"
#include "GenerationFixture.h"
#include "TempDir.h"

namespace generationtest {

namespace {

std::unique_ptr<generation::ExchangeFile> Written(const std::filesystem::path& path, const std::string& line) {
    auto file = std::make_unique<generation::ExchangeFile>(path);
    file->WriteLine(line);
    return file;
}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A.txt", "B.txt"}) std::ofstream(dir.File(name)) << "anterior " << name;
        start = Now();
    }
    std::string Read(const char* name) const { return GenerationFixture::ReadFile(dir.File(name)); }
    std::vector<std::string> Names() const { return GenerationFixture::FilesIn(dir.Path()); }

    testsupport::TempDir dir;
    timespec start{};
};

}  // namespace

TEST_F(FileSetTest, PlacedAndConfirmedReplacesTheOlderFiles) {
    generation::FileSet set;
    set.Add(Written(dir.File("A.txt"), "novo A"));
    set.Add(Written(dir.File("C.txt"), "novo C"));
    EXPECT_EQ(Read("A.txt"), "anterior A.txt");  // nothing in place before Place
    set.Place(start);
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
            generation::FileSet set;
            set.Add(Written(dir.File("A.txt"), "novo A"));
            set.Add(Written(dir.File("C.txt"), "novo C"));
            if (placed) {
                set.Place(start);
                EXPECT_EQ(Read("C.txt"), "\xEF\xBB\xBFnovo C\r\n");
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
    std::ofstream(dir.File("B.txt") / "dentro") << "x";
    {
        generation::FileSet set;
        set.Add(Written(dir.File("A.txt"), "novo A"));
        set.Add(Written(dir.File("B.txt"), "novo B"));
        try {
            set.Place(start);
            FAIL() << "posto sobre uma pasta";
        } catch (const generation::GenerationError& error) {
            EXPECT_NE(std::string(error.what()).find("B.txt"), std::string::npos) << error.what();
        }
        EXPECT_EQ(Read("A.txt"), "anterior A.txt");
    }
    EXPECT_EQ(Read("A.txt"), "anterior A.txt");
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.txt", "B.txt"}));
}

TEST_F(FileSetTest, AFileAnotherRunPutInPlaceMeanwhileIsNotReplaced) {
    generation::FileSet set;
    set.Add(Written(dir.File("A.txt"), "novo A"));
    // another run of the same names finished after this one began (past the
    // coarse tick of the file system's clock)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(dir.File("A.txt")) << "da outra execução";
    try {
        set.Place(start);
        FAIL() << "substituído em silêncio";
    } catch (const generation::GenerationError& error) {
        EXPECT_NE(std::string(error.what()).find("foi gravado por outra execução"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Read("A.txt"), "da outra execução");
}

}  // namespace generationtest
