// criar-banco never destroys what it cannot replace: every refusal and every
// failure leaves the folder as it was, and the old database still opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "Commands.h"
#include "DatabaseInstallation.h"
#include "LockingProcess.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every entry under a folder: its name, and the bytes of a file.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, so two snapshots are equal when the same names hold
    // the same bytes. Times and permissions play no part.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // A folder keeps this marker as its value, which tells it apart from an empty file, whose
        // content becomes "".
        std::string content = "<pasta>";
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(in), {});
        }
        entries[fs::relative(entry.path(), folder).string()] = content;
    }
    return entries;
}

// Each test starts with a fresh folder holding erp.db, made with PAPEL1 and admin1, while the
// environment already offers PAPEL2 and admin2. A test that creates again therefore shows by the
// password which creation wrote the settings.
class CreateDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears a value inherited from the shell, so that the result does not depend on who runs
        // the test.
        unsetenv("INTEGRACAO_NEOGRID_CONFIG");
        setenv(app::kRolePasswordVariable, "PAPEL1", 1);
        setenv(app::kAdminPasswordVariable, "admin1", 1);
        database = dir.File("erp.db").string();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // first database.
        ASSERT_EQ(Create({database}), "");
        // the next creations would get other passwords
        setenv(app::kRolePasswordVariable, "PAPEL2", 1);
        setenv(app::kAdminPasswordVariable, "admin2", 1);
    }
    // The environment belongs to the whole process, so passwords left set would reach the tests
    // that run afterwards.
    void TearDown() override {
        unsetenv(app::kRolePasswordVariable);
        unsetenv(app::kAdminPasswordVariable);
    }

    // Runs criar-banco; "" when it succeeded, else the refusal's message.
    static std::string Create(const std::vector<std::string>& args) {
        // The command's own output is dropped. A nonzero status without an exception gets a text
        // of its own, so it cannot pass for the "" of a success.
        std::ostringstream out, err;
        try {
            return app::CreateDatabaseCommand(args, out, err) == 0 ? "" : "saída diferente de 0";
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    // Whether `sql` opens the database with the settings found for it.
    static bool Opens(const std::string& file, const std::vector<std::string>& options = {}) {
        // The argument order is file, options, query: Opens(other, {"--config", ini}) runs sql
        // with other, --config, ini and the select.
        std::vector<std::string> args{file};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("select count(*) n from korax.usuario");
        std::istringstream in;
        std::ostringstream out, err;
        try {
            // The output must be the heading N and a single row with 1, so the database has to
            // hold exactly one user, not merely open.
            return app::SqlCommand(args, in, out, err) == 0 && out.str() == "N\n1\n";
        } catch (const std::exception&) {
            return false;
        }
    }

    testsupport::TempDir dir;
    std::string database;
};

TEST_F(CreateDatabaseTest, RefusalsChangeNothing) {
    // Made before the snapshot, so it counts as part of the state that must not change, and serves
    // the cases that name a folder where a file belongs.
    fs::create_directory(dir.File("pasta"));
    struct Case {
        const char* why;
        std::vector<std::string> args;
        // A fragment that the message must contain, not the whole message.
        std::string refusal;
    };
    const std::string folder = dir.Path().string();
    // The path with "/./" differs as text from the database's path but leads to the same file, so
    // comparing the two names as strings would not catch it. The large scale is the greatest
    // 32-bit signed integer.
    const Case cases[] = {
        {"the settings' folder is missing: the old database stays",
         {database, "--substituir", "--config", folder + "/falta/x.ini"},
         "falta"},
        {"settings named as the database file itself",
         {database, "--substituir", "--config", database},
         "próprio arquivo do banco"},
        {"the same, without a folder in the name",
         {database, "--substituir", "--config", folder + "/./erp.db"},
         "próprio arquivo do banco"},
        {"a folder as the database", {folder + "/pasta"}, "é uma pasta"},
        {"a folder as the database, to be replaced", {folder + "/pasta", "--substituir"}, "é uma pasta"},
        {"a folder as the settings file", {folder + "/novo.db", "--config", folder + "/pasta"}, "é uma pasta"},
        {"a second database beside the first one's passwords", {folder + "/outro.db"}, "--config"},
        {"the database's folder is missing", {folder + "/falta/novo.db"}, "falta"},
        {"an empty name", {""}, "BANCO"},
        {"a scale past the range", {folder + "/novo.db", "--demo", "--escala", "2147483647"}, "--escala"},
        {"a scale of 0", {folder + "/novo.db", "--demo", "--escala", "0"}, "--escala"},
        {"a scale without demo data", {folder + "/novo.db", "--escala", "2"}, "--demo"},
    };
    // Taken once for all cases: a case that left something behind would also fail the comparisons
    // of the cases after it.
    const auto before = Snapshot(dir.Path());
    for (const auto& c : cases) {
        const std::string refusal = Create(c.args);
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.why << ": " << refusal;
        EXPECT_EQ(Snapshot(dir.Path()), before) << c.why;
    }
    EXPECT_TRUE(Opens(database));
}

TEST_F(CreateDatabaseTest, AnEmptyNameWritesNothingInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    // An empty name taken as a relative path would land in the current folder, so the test moves
    // that into the watched folder.
    fs::current_path(dir.Path());
    const auto before = Snapshot(dir.Path());
    const std::string refusal = Create({""});
    // Restored before the checks, since the current folder is shared by the whole process.
    fs::current_path(previous);
    EXPECT_NE(refusal.find("BANCO"), std::string::npos) << refusal;
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

TEST_F(CreateDatabaseTest, AFailureMidwayKeepsTheOldDatabaseAndSettings) {
    // The demo integrations' folders cannot be made under a file: creation
    // fails after the new database was half written.
    std::ofstream(dir.File("arquivos")) << "um arquivo, não uma pasta\n";
    const auto before = Snapshot(dir.Path());
    const std::string refusal = Create({database, "--substituir", "--demo"});
    EXPECT_NE(refusal.find("arquivos"), std::string::npos) << refusal;
    EXPECT_EQ(Snapshot(dir.Path()), before);  // no temporary file left either
    EXPECT_TRUE(Opens(database));
}

TEST_F(CreateDatabaseTest, ReplacingKeepsOtherSettingsAndTakesNewPasswords) {
    {
        // The inner block closes the stream, so the added lines are on disk before the command
        // reads the settings.
        std::ofstream settings(dir.File("integracao-neogrid.ini"), std::ios::app);
        settings << "[banco]\nobservacao=mantida\n";
    }
    EXPECT_EQ(Create({database, "--substituir"}), "");
    std::ifstream in(dir.File("integracao-neogrid.ini"));
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // admin2 is the value SetUp left in the environment after the first creation, so finding it
    // shows that the password was taken anew.
    EXPECT_NE(text.find("senha_padrao=admin2"), std::string::npos) << text;
    EXPECT_NE(text.find("observacao=mantida"), std::string::npos) << text;
    EXPECT_TRUE(Opens(database));
    // a second database with its own settings file: both open
    const std::string other = dir.File("outro.db").string(), otherSettings = dir.File("outro.ini").string();
    // Without --config this second database would be refused, as RefusalsChangeNothing expects for
    // the same file name.
    EXPECT_EQ(Create({other, "--config", otherSettings}), "");
    EXPECT_TRUE(Opens(database));
    EXPECT_TRUE(Opens(other, {"--config", otherSettings}));
}

// A second process holds a write transaction on the database while
// criar-banco --substituir runs: the replacement is refused, and the other
// process's transaction commits into the database that is still in place.
TEST_F(CreateDatabaseTest, ADatabaseInUseByAnotherProcessIsNotReplaced) {
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the new table stays uncommitted until
    // Finish.
    testsupport::LockingProcess other(database, "BEGIN IMMEDIATE; CREATE TABLE outro_processo (x)");
    const auto before = Snapshot(dir.Path());
    const std::string refusal = Create({database, "--substituir"});
    // Taken before Finish, because the other process's commit changes the database file and would
    // spoil the comparison.
    const auto after = Snapshot(dir.Path());
    EXPECT_TRUE(other.Finish());
    EXPECT_NE(refusal.find("em uso por outro processo"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(database), std::string::npos) << refusal;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(Opens(database));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // Preparing this select fails when the table does not exist, so SQLITE_OK shows that the
    // commit reached the file now under this name.
    EXPECT_EQ(sqlite3_exec(db, "select x from outro_processo", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace

TEST_F(CreateDatabaseTest, StoppedCreationsLeaveNoHiddenCopyOfTheSettingsOrTheDatabase) {
    const fs::path folder = dir.File("parado");
    fs::create_directory(folder);
    const auto hidden = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename().string());
        return names;
    };
    // SIGKILL comes last because it leaves hidden files behind. In an earlier round they would
    // make staging() true before the next child had written anything.
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        testsupport::ChildProcess creation(PROGRAM, {"criar-banco", (folder / "erp.db").string(), "--demo"},
                                           dir.File("criar.log"));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        const auto staging = [&] {
            for (const auto& name : hidden())
                if (name.starts_with(".erp.db.")) return true;
            return false;
        };
        // The wait ends when the hidden database appears, the child exits or the deadline passes.
        // The assertion after it tells the first case from the other two.
        while (!staging() && creation.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(staging()) << creation.Log();
        creation.Signal(signal);
        // That is 143 for SIGTERM (15), 130 for SIGINT (2) and 137 for SIGKILL (9).
        EXPECT_EQ(creation.Wait(), 128 + signal) << creation.Log();
        // A process can clean up on SIGTERM and SIGINT, but it cannot catch SIGKILL.
        if (signal != SIGKILL) {
            EXPECT_EQ(hidden(), std::vector<std::string>{});
            continue;
        }
        // killed: the next creation removes what it left, and only that
        ASSERT_FALSE(hidden().empty());
        // Shares the .erp.db. prefix with the leftovers but carries another computer's name, so a
        // cleanup that went by the prefix alone would delete it. The temporary stream closes at
        // the end of this statement, before the next creation.
        std::ofstream(folder / ".erp.db.outro-computador.1.abcdef") << "de outro";
        EXPECT_EQ(Create({(folder / "erp.db").string()}), "");
        EXPECT_EQ(hidden(), std::vector<std::string>{".erp.db.outro-computador.1.abcdef"});
        EXPECT_TRUE(Opens((folder / "erp.db").string()));
    }
}
