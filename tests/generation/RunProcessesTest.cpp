// The run against real second processes: a signal or a kill in the middle of
// a file, two runs of one integration at once, another process holding the
// database.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "GenerationFixture.h"
#include "IntegrationLock.h"
#include "LockingProcess.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generationtest {

namespace {

using namespace std::chrono_literals;

// The clock of a program started under it: one frozen instant, as a test
// clock, a stopped virtual machine or a clock far from the file server's.
constexpr const char* kFrozenClock = "2024-07-01 09:15:00";

// The program started with `args`, its output and errors in files; with
// `frozenClock`, under faketime with the wall clock frozen there.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::filesystem::path& outputs,
            const char* frozenClock = nullptr)
        : child_(Start(args, outputs, frozenClock)) {}
    pid_t Pid() const { return child_.Pid(); }
    bool Running() { return child_.Running(); }
    // The exit status, or 128 + the signal that ended it (EndingSignal).
    int Wait() { return child_.Wait(); }
    int EndingSignal() const { return child_.EndingSignal(); }
    std::string Out() const { return child_.Log(); }
    std::string Err() const { return child_.Errors(); }

private:
    static testsupport::ChildProcess Start(const std::vector<std::string>& args, const std::filesystem::path& outputs,
                                           const char* frozenClock) {
        testsupport::ChildSetup setup{.errors = outputs.string() + ".err"};
        const std::string log = outputs.string() + ".out";
        if (!frozenClock) return testsupport::ChildProcess(PROGRAM, args, log, setup);
        // the waits count on the steady clock, which stays real; the sanitizers' runtime
        // accepts the preloaded library
        const char* asan = getenv("ASAN_OPTIONS");
        setup.environment = {{"DONT_FAKE_MONOTONIC", "1"},
                             {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}};
        std::vector<std::string> command = {"-f", frozenClock, PROGRAM};
        command.insert(command.end(), args.begin(), args.end());
        return testsupport::ChildProcess("faketime", command, log, setup);
    }

    testsupport::ChildProcess child_;
};

std::vector<std::string> HiddenFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> hidden;
    for (const auto& name : GenerationFixture::FilesIn(folder))
        if (name.starts_with(".")) hidden.push_back(name);
    return hidden;
}

// Waits until a temporary file of `kind` made by `program` appears in `folder`.
bool TemporaryFileAppears(const std::filesystem::path& folder, const std::string& kind, Program& program) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const std::string ofProgram = "." + std::to_string(program.Pid()) + ".";
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& name : HiddenFilesIn(folder))
            if (name.find(ofProgram) != std::string::npos && name.find(kind) != std::string::npos &&
                name.ends_with(".tmp"))
                return true;
        if (!program.Running()) return false;
        std::this_thread::sleep_for(200us);
    }
    return false;
}

class RunProcesses : public GenerationFixture {
protected:
    void SetUp() override {
        GenerationFixture::SetUp();
        // thousands of items on one invoice: SELLOUT takes a while to write
        Exec(
            "with recursive n(i) as (select 3 union all select i + 1 from n where i < 9999) "
            "insert into korax_nfe__item_nota (id_nota_fiscal, numero_item, codigo_produto, quantidade, total_item, "
            "cfop) select 101, i, 'P001', 1, 4.59, 5102 from n");
    }
    std::vector<std::string> Gerar(const std::string& from, const std::string& to) const {
        return {"gerar", database.string(), "--de", from, "--ate", to, "--integracao", "1"};
    }
    std::filesystem::path Outputs(const char* name) const { return dir.File(name); }
};

// The fixture as it is: another process holds its database.
using BusyDatabase = GenerationFixture;

}  // namespace

TEST_F(RunProcesses, TermAndIntRemoveTheTemporaryFiles) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        Program run(Gerar("2024-06-01", "2024-06-30"), Outputs("gerar"));
        ASSERT_TRUE(TemporaryFileAppears(out1, "SELLOUT", run)) << run.Err();
        kill(run.Pid(), signal);
        run.Wait();
        ASSERT_NE(run.EndingSignal(), 0) << "terminou sozinho: " << run.Out();
        EXPECT_EQ(run.EndingSignal(), signal);
        EXPECT_NE(run.Err().find("interrompido"), std::string::npos) << run.Err();
        EXPECT_NE(run.Err().find("arquivos temporários removidos"), std::string::npos) << run.Err();
        // nothing of the stopped run: no temporary file, no file of the set
        EXPECT_TRUE(FilesIn(out1).empty()) << ::testing::PrintToString(FilesIn(out1));
    }
}

TEST_F(RunProcesses, NextRunRemovesWhatAKilledRunLeft) {
    Program killed(Gerar("2024-06-01", "2024-06-30"), Outputs("morto"));
    ASSERT_TRUE(TemporaryFileAppears(out1, "SELLOUT", killed)) << killed.Err();
    kill(killed.Pid(), SIGKILL);
    killed.Wait();
    const auto leftovers = HiddenFilesIn(out1);
    ASSERT_FALSE(leftovers.empty());

    // files that are not a dead run's of this host stay
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::vector<std::string> others = {
        ".integracao-neogrid." + std::string(host) + "." + std::to_string(getpid()) + ".0.VIVO.TXT.tmp",
        ".integracao-neogrid.outro-computador.999999.0.OUTRO.TXT.tmp",
        ".outro-programa.tmp",
        "leia-me.txt",
    };
    for (const auto& name : others) std::ofstream(out1 / name) << "de outro";

    Program next(Gerar("2024-06-01", "2024-06-30"), Outputs("seguinte"));
    ASSERT_EQ(next.Wait(), 0) << next.Out() << next.Err();
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(out1 / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(out1 / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(out1 / "07_ACC_SELLOUT_20240630.txt"));
}

// Whether process `pid`, or a child of it (faketime runs the program as its child), holds `file` open.
bool HoldsOpen(pid_t pid, const std::filesystem::path& file) {
    std::error_code error;
    const auto wanted = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    for (const auto& fd : std::filesystem::directory_iterator(process / "fd", error)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(fd.path(), ignored) == wanted) return true;
    }
    std::ifstream children(process / "task" / std::to_string(pid) / "children");
    for (pid_t child; children >> child;)
        if (HoldsOpen(child, file)) return true;
    return false;
}

TEST_F(RunProcesses, TwoRunsOfOneIntegrationNeverReplaceEachOthersFiles) {
    // Mtrix names carry the second of the run: under one frozen clock two runs name their files alike
    Exec(
        "update korax_ven__integracao_neogrid set layout_integracao = 'Mv11', sigla_nome_arquivo = 'TST' "
        "where id_integracao_neogrid = 1");
    const std::filesystem::path lockFile = generation::IntegrationLockFile(database);
    std::optional<generation::IntegrationLock> held(std::in_place, lockFile, 1);
    // both runs begin while the integration is held, and wait for it
    Program april(Gerar("2024-04-01", "2024-04-30"), Outputs("abril"), kFrozenClock);
    Program june(Gerar("2024-06-01", "2024-06-30"), Outputs("junho"), kFrozenClock);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    const auto bothWait = [&] { return HoldsOpen(april.Pid(), lockFile) && HoldsOpen(june.Pid(), lockFile); };
    // Judged once: a second look at /proc can miss a descriptor that a loaded machine's process still holds.
    bool waiting = false;
    while (!(waiting = bothWait()) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(waiting) << "abril espera: " << HoldsOpen(april.Pid(), lockFile) << " " << april.Out() << april.Err()
                         << "\njunho espera: " << HoldsOpen(june.Pid(), lockFile) << " " << june.Out() << june.Err();
    held.reset();
    const int aprilStatus = april.Wait();
    const int juneStatus = june.Wait();
    const std::string said = april.Out() + june.Out();

    // the first to take the integration puts its five files in place; the other finds them
    // there, not as it found the folder, and fails saying why
    EXPECT_EQ((aprilStatus == 0) + (juneStatus == 0), 1) << said << april.Err() << june.Err();
    EXPECT_NE(said.find("foi gravado por outra execução depois do início desta"), std::string::npos) << said;
    std::size_t mtrixFiles = 0;
    for (const auto& name : FilesIn(out1)) {
        EXPECT_FALSE(name.starts_with(".")) << name;
        mtrixFiles += name.ends_with(".TXT");
    }
    EXPECT_EQ(mtrixFiles, 5u) << said;
    // both history rows tell the truth
    const std::string history = History();
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 3) << history;
    const auto failed = history.find("|Erro: ");
    EXPECT_NE(failed, std::string::npos) << history;
    EXPECT_EQ(history.find("|Erro: ", failed + 1), std::string::npos) << history;
}

TEST_F(RunProcesses, ARunUnderAFrozenClockReplacesTheFilesOfTheRunBefore) {
    // the files of the first run are dated by the file system's clock, years after the frozen one
    for (const char* name : {"primeira", "segunda"}) {
        SCOPED_TRACE(name);
        Program run(Gerar("2024-06-01", "2024-06-30"), Outputs(name), kFrozenClock);
        ASSERT_EQ(run.Wait(), 0) << run.Out() << run.Err();
    }
    EXPECT_EQ(FilesIn(out1), (std::vector<std::string>{"07_ACC_CADPROD_20240630.txt", "07_ACC_CADSITE_20240630.txt",
                                                       "07_ACC_PDVS_20240630.txt", "07_ACC_POSESTQ_20240630.txt",
                                                       "07_ACC_SELLOUT_20240630.txt"}));
    EXPECT_EQ(History().find("Erro"), std::string::npos) << History();
}

TEST_F(BusyDatabase, DelaysTheRun) {
    // another process holds a write transaction for 6 seconds
    testsupport::LockingProcess other(
        database, "BEGIN IMMEDIATE; UPDATE korax__config_korax SET id_config_korax = id_config_korax");
    std::thread release([&] {
        std::this_thread::sleep_for(6s);
        other.Finish();
    });
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    release.join();
    const auto& outcome = dataModule.Outcomes().at(0);
    EXPECT_TRUE(outcome.Succeeded()) << outcome.message << outcome.historyError;
    EXPECT_EQ(FilesIn(out1), (std::vector<std::string>{"07_ACC_CADPROD_20240630.txt", "07_ACC_CADSITE_20240630.txt",
                                                       "07_ACC_PDVS_20240630.txt", "07_ACC_POSESTQ_20240630.txt",
                                                       "07_ACC_SELLOUT_20240630.txt"}));
    EXPECT_NE(History().find("|1|" + out1.string() + "||"), std::string::npos) << History();
}

TEST_F(BusyDatabase, ALockPastTheWaitFailsTheIntegrationBeforeItsFilesGoInPlace) {
    std::ofstream(out1 / "07_ACC_SELLOUT_20240630.txt") << "anterior";
    // held for the whole run: the files wait, then the run gives up on the database
    testsupport::LockingProcess other(
        database, "BEGIN IMMEDIATE; UPDATE korax__config_korax SET id_config_korax = id_config_korax");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    EXPECT_TRUE(other.Finish());
    const auto& outcome = dataModule.Outcomes().at(0);
    const std::string busy = "banco ocupado por outro processo: " + database.string();
    EXPECT_TRUE(outcome.message.starts_with("Erro: " + busy)) << outcome.message;
    EXPECT_EQ(outcome.message.find("Sequence"), std::string::npos) << outcome.message;
    EXPECT_EQ(FilesIn(out1), std::vector<std::string>{"07_ACC_SELLOUT_20240630.txt"});
    EXPECT_EQ(ReadFile(out1 / "07_ACC_SELLOUT_20240630.txt"), "anterior");
    // nor could its failure be recorded, and the run says so, naming the lock
    EXPECT_TRUE(outcome.historyError.starts_with(busy)) << outcome.historyError;
    EXPECT_EQ(History(), "H\n");
}

}  // namespace generationtest
