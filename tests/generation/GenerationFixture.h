#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RunListener.h"
#include "TempDir.h"
#include "U_Global_Library.h"

namespace generationtest {

// Where the fixture scripts and the expected files lie.
std::filesystem::path DataFolder();

// Remembers what a run told its listener.
class RecordingListener : public generation::RunListener {
public:
    struct Message {
        generation::MessageKind kind;
        std::string text;
    };
    void ClosingMessage(generation::MessageKind kind, const std::string& text) override {
        messages.push_back({kind, text});
    }
    void Progress(std::int32_t, const std::string& file, std::int64_t) override { progressFiles.push_back(file); }
    std::vector<Message> messages;
    std::vector<std::string> progressFiles;
};

// The fixture database (data/fixture.sql, or another script, loaded through the program's `sql`)
// in a temporary folder, the module's session open on it with the database
// clock at 2024-07-01 09:15:00, and the output folders of integrations 1 and
// 2 set to out1 and out2/ (the second with its trailing separator).
class GenerationFixture : public ::testing::Test {
public:
    // Names of the files in a folder, sorted.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder);
    static std::string ReadFile(const std::filesystem::path& file);

protected:
    void SetUp() override;
    void TearDown() override;
    // The script that fills the database.
    virtual std::filesystem::path FixtureScript() const { return DataFolder() / "fixture.sql"; }

    // Runs plain SQL on the fixture database (test set-up only).
    void Exec(const std::string& sql) const;
    // Runs a query through the program's `sql` and returns its output.
    std::string Select(const std::string& sql) const;
    static double Date(int year, int month, int day);
    // The module's connection to the fixture database, as a host hands it to a run.
    data::Connection& Connection() const { return library->DBXConnection(); }
    // The history rows as "id|empresa|inicial|final|automatico|caminho|mensagem|data" lines.
    std::string History() const;
    // The text the module's connection names the database by (an ODBC data
    // source in generation_odbc_tests).
    std::string ModuleDatabase() const;

    testsupport::TempDir dir;
    std::filesystem::path database;
    std::filesystem::path out1, out2;
    std::unique_ptr<session::TGlobal_Library> library;
    RecordingListener listener;
};

// The fixture database in `folder` (settings beside it, administrator
// password kAdminPassword), the output folders of integrations 1, 3 and 4 set
// to folder/out1 and of integration 2 to folder/out2/.
std::filesystem::path CreateFixtureDatabase(const std::filesystem::path& folder,
                                            const std::filesystem::path& script = DataFolder() / "fixture.sql");
inline const char* const kAdminPassword = "admin-geracao";

// The same files in both folders, byte for byte (the written ones against the expected).
void ExpectSameFiles(const std::filesystem::path& expectedFolder, const std::filesystem::path& writtenFolder);

}  // namespace generationtest
