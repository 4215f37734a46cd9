// What criar-banco and gerar leave on the way when stopped, on a server:
// TERM and INT remove the hidden copy of the settings file (it holds the
// passwords), the work folder of the embedded copy and the integration's lock
// file; after kill -9 the next criar-banco removes what the dead one left.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "ChildProcess.h"
#include "PgCluster.h"
#include "ServerTestSupport.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace servertest;

// Names only, files and folders alike. A folder that can't be opened, for instance a missing one,
// gives an empty list instead of an exception. Directory order is unspecified, so the names are
// sorted to let callers compare whole lists.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Hidden(const fs::path& folder) {
    std::vector<std::string> hidden;
    for (const auto& name : Entries(folder))
        if (name.starts_with(".")) hidden.push_back(name);
    return hidden;
}

// Waits until `found` holds or the process ends.
template <typename Found>
bool WaitFor(testsupport::ChildProcess& process, Found found) {
    // An upper bound for a hung program; the steady clock is unaffected when the system time is
    // changed.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Asked before the process check, so a state already reached counts even if the program
        // has just ended.
        if (found()) return true;
        // A program that ended early fails the wait at once instead of using up the two minutes.
        if (!process.Running()) return false;
        // The pause is short because the states waited for last only while the program works.
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// Each test gets a new database and its own tmp and cfg folders, so whatever is found there was
// put there by the program or by the test itself.
class ServerLitter : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.File("tmp"));
        fs::create_directories(dir.File("cfg"));
        name = Cluster().CreateDatabase();
        creator = UriOf(name, testsupport::PgCluster::kSuperuser);
        // Only the path is set; the file itself is left for criar-banco to make.
        settings = dir.File("cfg") / "integracao-neogrid.ini";
    }
    // The program with its own temporary folder and the passwords of the new database.
    std::unique_ptr<testsupport::ChildProcess> Start(const std::vector<std::string>& args, const char* log) {
        // TMPDIR sends the work folders into the test's own folder, where they can be listed
        // without meeting those of other programs.
        return std::make_unique<testsupport::ChildProcess>(
            PROGRAM, args, dir.File(log),
            std::map<std::string, std::string>{{"TMPDIR", dir.File("tmp").string()},
                                               {"INTEGRACAO_NEOGRID_SENHA_PAPEL", kRolePassword},
                                               {"INTEGRACAO_NEOGRID_SENHA_ADMIN", kAdminPassword}});
    }
    std::vector<std::string> CreateArgs(std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"criar-banco", creator, "--config", settings.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // criar-banco stopped by `signal` once its work folder holds the embedded copy.
    void StopCreation(int signal) {
        // The demo is asked for because the wait below looks for its embedded copy, erp.db, inside
        // some work folder.
        auto creation = Start(CreateArgs({"--demo"}), "criar.log");
        ASSERT_TRUE(WaitFor(*creation, [&] {
            for (const auto& work : Entries(dir.File("tmp")))
                if (fs::exists(dir.File("tmp") / work / "erp.db")) return true;
            return false;
        })) << creation->Log();
        // Without this check, a signal sent too early would let the removal tests pass with
        // nothing to remove.
        ASSERT_FALSE(Hidden(dir.File("cfg")).empty()) << "a cópia oculta das configurações ainda não existe";
        creation->Signal(signal);
        // The status follows the shell's convention: 143 for TERM (15), 130 for INT (2), 137 for
        // KILL (9).
        EXPECT_EQ(creation->Wait(), 128 + signal) << creation->Log();
    }

    testsupport::TempDir dir;
    std::string name, creator;
    fs::path settings;
};

}  // namespace

TEST_F(ServerLitter, TermAndIntDuringCriarBancoRemoveTheSettingsCopyAndTheWorkFolder) {
    // Both signals use the same database and folders, so the second creation also shows that the
    // first stopped one left nothing in its way.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        StopCreation(signal);
        // The whole folder must be empty, so a finished settings file would fail here as much as
        // the hidden copy.
        EXPECT_EQ(Entries(dir.File("cfg")), std::vector<std::string>{});
        EXPECT_EQ(Entries(dir.File("tmp")), std::vector<std::string>{});
    }
}

TEST_F(ServerLitter, TheNextCriarBancoRemovesWhatAKilledOneLeft) {
    // KILL can't be caught, so the program has no chance to clean up and its litter is certain to
    // stay.
    StopCreation(SIGKILL);
    const auto settingsCopies = Hidden(dir.File("cfg"));
    const auto workFolders = Entries(dir.File("tmp"));
    // Exactly one of each makes the [0] below valid and ties the later checks to the killed run.
    ASSERT_EQ(settingsCopies.size(), 1u);
    ASSERT_EQ(workFolders.size(), 1u);
    // litter of a process that still runs, or of another program, stays
    const std::vector<std::string> others{".integracao-neogrid.ini.outro-computador.1.abcdef", ".outro.tmp"};
    // The first name has the shape of a settings copy but names another computer, where process
    // number 1 says nothing about processes here; the second has another program's name.
    for (const auto& other : others) std::ofstream(dir.File("cfg") / other) << "de outro";
    // Carries this test's own process number, which is sure to be running while the next
    // criar-banco looks.
    fs::create_directory(dir.File("tmp") / ("integracao-neogrid-vivo." + std::to_string(getpid()) + "-abcdef"));

    auto next = Start(CreateArgs(), "seguinte.log");
    ASSERT_EQ(next->Wait(), 0) << next->Log();
    EXPECT_FALSE(fs::exists(dir.File("cfg") / settingsCopies[0]));
    EXPECT_FALSE(fs::exists(dir.File("tmp") / workFolders[0]));
    for (const auto& other : others) EXPECT_TRUE(fs::exists(dir.File("cfg") / other)) << other;
    // The one left is the folder of the live process made above; the killed run's folder and the
    // next run's own must both be gone.
    EXPECT_EQ(Entries(dir.File("tmp")).size(), 1u);
}

TEST_F(ServerLitter, TheDemoOnADatabaseThatHoldsTheErpIsRefusedBeforeItIsBuilt) {
    auto first = Start(CreateArgs(), "primeiro.log");
    ASSERT_EQ(first->Wait(), 0) << first->Log();
    // A separate folder keeps the first run's settings file out of the matter, so the refusal has
    // to come from the database.
    fs::create_directories(dir.File("outra"));
    auto demo = Start({"criar-banco", creator, "--config", (dir.File("outra") / "integracao-neogrid.ini").string(),
                       "--demo", "--escala", "100"},
                      "demo.log");
    // at escala 100 the demo alone takes many minutes: a refusal in time is one made first
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (demo->Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    // Checked before Wait, which would otherwise sit through the whole build.
    ASSERT_FALSE(demo->Running()) << "a demonstração foi montada antes da recusa";
    EXPECT_EQ(demo->Wait(), 1) << demo->Log();
    EXPECT_NE(demo->Log().find("já tem o esquema"), std::string::npos) << demo->Log();
    // An ordinary refusal has to clean up as a signal does, the hidden settings copy included.
    EXPECT_EQ(Entries(dir.File("outra")), std::vector<std::string>{});
    EXPECT_EQ(Entries(dir.File("tmp")), std::vector<std::string>{});
}

TEST_F(ServerLitter, TermDuringGerarLeavesNoLockInTheIntegrationsFolder) {
    auto created = Start(CreateArgs({"--demo"}), "criar.log");
    ASSERT_EQ(created->Wait(), 0) << created->Log();
    const fs::path folder = dir.File("cfg") / "arquivos" / "integracao_1_HB";
    // %24 is the dollar sign, percent-encoded for use in a connection URI.
    const std::string admin = UriOf(name, "korax%24admin");
    auto run = Start({"gerar", admin, "--config", settings.string(), "--de", "2024-04-01", "--ate", "2024-06-30",
                      "--integracao", "1"},
                     "gerar.log");
    // The lock and a .tmp file must show in the same listing, so that the signal arrives while a
    // file is being written under the lock.
    ASSERT_TRUE(WaitFor(*run, [&] {
        bool locked = false, writing = false;
        for (const auto& hidden : Hidden(folder)) {
            locked |= hidden == ".integracao-neogrid.lock";
            writing |= hidden.ends_with(".tmp");
        }
        return locked && writing;
    })) << run->Log();
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(), 128 + SIGTERM) << run->Log();
    // Only dot names are checked, since files finished before the signal may rightly remain in the
    // folder.
    EXPECT_EQ(Hidden(folder), std::vector<std::string>{});
}
