// A server that goes away under the module: a restart between integrations,
// a commit whose answer is lost, TERM while the server holds a commit, and
// criar-banco --substituir against a session that reads the ERP.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "Commands.h"
#include "DatabaseCreation.h"
#include "DemoData.h"
#include "ErpEngine.h"
#include "PgCluster.h"
#include "ServerTestSupport.h"
#include "TempDir.h"
#include "U_Global_Library.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace {

using namespace std::chrono_literals;

using namespace servertest;

// Far past every wait of the module: a run still going then waited without limit.
constexpr auto kWatchdog = 150s;

// The first value of `sql` in `database`, as the cluster's superuser; "" when no row.
std::string ServerValue(const std::string& database, const std::string& sql) {
    const std::string text = Cluster().KeywordText(database) + " user=" + testsupport::PgCluster::kSuperuser;
    PGconn* connection = PQconnectdb(text.c_str());
    std::string value;
    if (PQstatus(connection) == CONNECTION_OK) {
        PGresult* result = PQexec(connection, sql.c_str());
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
        PQclear(result);
    }
    PQfinish(connection);
    return value;
}

// Waits until a session of the module waits for a standby at its commit.
bool CommitHeldForTheStandby(const std::string& database) {
    for (int i = 0; i < 1200; ++i) {
        if (ServerValue("postgres", "SELECT count(*) FROM pg_stat_activity WHERE datname = '" + database +
                                        "' AND wait_event = 'SyncRep'") == "1")
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// The hidden temporary files and the other files of a folder.
struct FolderFiles {
    int temporary = 0;
    int placed = 0;
};
FolderFiles FilesIn(const std::filesystem::path& folder) {
    FolderFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".integracao-neogrid.") && name.ends_with(".tmp"))
            ++files.temporary;
        else if (!name.starts_with("."))
            ++files.placed;
    }
    return files;
}

class ServerOutages : public ServerDatabaseTest {
protected:
    int Create(std::vector<std::string> more, std::string* failure = nullptr) {
        std::vector<std::string> args = {creator, "--config", settings};
        args.insert(args.end(), more.begin(), more.end());
        std::ostringstream out, err;
        try {
            return app::CreateDatabaseCommand(args, out, err);
        } catch (const std::exception& error) {
            if (failure) *failure = error.what();
            return 2;
        }
    }

    // The commit of this database's sessions waits for a standby that never comes.
    void HoldCommits() {
        Cluster().Execute("postgres", "ALTER DATABASE " + name + " SET synchronous_commit = on");
        Cluster().Configure("synchronous_standby_names", "missing_standby");
        // Restarted: every process of the server reads the setting.
        Cluster().Stop();
        Cluster().Start();
    }
    static void ReleaseCommits() { Cluster().Configure("synchronous_standby_names", ""); }

    // A run of integration `id` (0: all) of the demo's period in this process,
    // logged on through `database` (the administrator's text by default).
    std::vector<generation::IntegrationOutcome> Generate(std::int32_t id, generation::RunListener* listener = nullptr,
                                                         const std::string& database = {}) {
        auto engine = erp::CreateErpEngine();
        session::TGlobal_Library library(engine, dir.Path());
        session::Global_Library = &library;
        data::Connection& connection = library.DBXConnection();
        connection.SetDatabase(database.empty() ? admin : database);
        connection.SetUserName(erp::kAdminUser);
        connection.SetPassword(kAdminPassword);
        connection.Params().Set("DEFAULT COMPANY", "0");
        std::vector<generation::IntegrationOutcome> outcomes;
        try {
            connection.Open();
            generation::TF_IntegracaoNeoGridDataModule dataModule(connection, listener);
            dataModule.gerar_arquivos(id, erp::DemoPeriodEnd() - 29, erp::DemoPeriodEnd(), true, false);
            outcomes = dataModule.Outcomes();
        } catch (...) {
            session::Global_Library = nullptr;
            throw;
        }
        session::Global_Library = nullptr;
        return outcomes;
    }

    // The history rows of the run: "integration|message" lines (the message's
    // start, "ok" when none), in order of their keys.
    std::string History(const std::string& message = "coalesce(substr(mensagem_integracao, 1, 5), 'ok')") const {
        const std::string text = Cluster().KeywordText(name) + " user=" + testsupport::PgCluster::kSuperuser;
        PGconn* connection = PQconnectdb(text.c_str());
        PGresult* result = PQexec(connection, ("SELECT id_integracao_neogrid || '|' || " + message +
                                               " FROM korax_ven.historico_neogrid WHERE data_final = '2024-06-30' "
                                               "ORDER BY id_historico_neogrid")
                                                  .c_str());
        std::string rows;
        for (int row = 0; row < PQntuples(result); ++row) rows += std::string(PQgetvalue(result, row, 0)) + "\n";
        PQclear(result);
        PQfinish(connection);
        return rows;
    }

    std::filesystem::path Folder(const char* integration) const { return dir.Path() / "arquivos" / integration; }
};

TEST_F(ServerOutages, CriarBancoSubstituirWaitsTheModulesLockWaitThenChangesNothing) {
    ASSERT_EQ(Create({}), 0);
    Cluster().Execute(name,
                      "INSERT INTO korax_ven.integracao_neogrid (id_integracao_neogrid, codigo_empresa, ativo) "
                      "VALUES (1, 1, 1)");
    std::ifstream before(settings);
    const std::string settingsBefore((std::istreambuf_iterator<char>(before)), {});
    // another desktop reads an ERP table in an open transaction
    const std::string text = Cluster().KeywordText(name) + " user=" + testsupport::PgCluster::kSuperuser;
    PGconn* reader = PQconnectdb(text.c_str());
    ASSERT_EQ(PQstatus(reader), CONNECTION_OK) << PQerrorMessage(reader);
    PQclear(PQexec(reader, "BEGIN"));
    PQclear(PQexec(reader, "SELECT count(*) FROM korax_ven.integracao_neogrid"));

    std::string failure;
    auto replaced = std::async(std::launch::async, [&] { return Create({"--substituir"}, &failure); });
    const bool waitedWithoutLimit = replaced.wait_for(kWatchdog) != std::future_status::ready;
    PQclear(PQexec(reader, "ROLLBACK"));  // lets a run that waited without limit end
    const int status = replaced.get();
    PQfinish(reader);
    EXPECT_FALSE(waitedWithoutLimit);
    EXPECT_NE(status, 0);
    EXPECT_NE(failure.find("está em uso: outra sessão usa o esquema"), std::string::npos) << failure;
    EXPECT_NE(failure.find("nada foi alterado"), std::string::npos) << failure;
    // the ERP and its settings as they were
    EXPECT_EQ(ServerValue(name, "SELECT count(*) FROM korax_ven.integracao_neogrid"), "1");
    std::ifstream after(settings);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), settingsBefore);
}

// Restarts the server while the first integration writes its first file.
class RestartsTheServer : public generation::RunListener {
public:
    void ClosingMessage(generation::MessageKind, const std::string&) override {}
    void Progress(std::int32_t integration, const std::string&, std::int64_t) override {
        if (restarted_ || integration != 1) return;
        restarted_ = true;
        Cluster().Stop();
        Cluster().Start();
    }

private:
    bool restarted_ = false;
};

TEST_F(ServerOutages, AServerRestartedDuringAnIntegrationIsReachedAgainAndEveryFailureRecorded) {
    ASSERT_EQ(Create({"--demo"}), 0);
    RestartsTheServer restarts;
    const auto outcomes = Generate(0, &restarts);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_NE(outcomes[0].message.find("ORA-03113"), std::string::npos) << outcomes[0].message;
    EXPECT_TRUE(outcomes[0].historyError.empty()) << outcomes[0].historyError;
    for (std::size_t i : {1u, 2u})
        EXPECT_TRUE(outcomes[i].Succeeded()) << outcomes[i].message << outcomes[i].historyError;
    // every integration has its row, the first its failure
    EXPECT_EQ(History("''"), "1|\n2|\n3|\n");
    EXPECT_EQ(History().substr(0, 8), "1|Erro:\n");
    EXPECT_EQ(FilesIn(Folder("integracao_1_HB")).placed, 0);
    EXPECT_EQ(FilesIn(Folder("integracao_3_HBNE")).placed, 5);
}

TEST_F(ServerOutages, ACommitWhoseAnswerIsLostIsSettledByTheServerBeforeTheFilesAreKeptOrLeft) {
    ASSERT_EQ(Create({"--demo"}), 0);
    enum class Outage { ServerRestarts, ServerStaysDown, ItsServerProcessStops };
    struct Case {
        const char* why;
        Outage outage;
    };
    const Case cases[] = {
        {"the server comes back: the row is there, the files go in place", Outage::ServerRestarts},
        {"the server stays down: the files stay under their temporary names", Outage::ServerStaysDown},
        {"the server process that got the commit stops: it may still commit, the files wait",
         Outage::ItsServerProcessStops},
    };
    const std::filesystem::path folder = Folder("integracao_3_HBNE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HoldCommits();
        const FolderFiles before = FilesIn(folder);
        // A stopped server process is given up after its statement timeout and as much again.
        const std::string database =
            c.outage == Outage::ItsServerProcessStops ? admin + "&options=-c%20statement_timeout%3D2000" : admin;
        auto run = std::async(std::launch::async, [&] { return Generate(3, nullptr, database); });
        // The outage comes while the run waits for the commit's answer: the server had written the row.
        const bool held = CommitHeldForTheStandby(name);
        const std::string backend =
            ServerValue("postgres", "SELECT pid FROM pg_stat_activity WHERE wait_event = 'SyncRep'");
        const pid_t stopped =
            held && c.outage == Outage::ItsServerProcessStops && !backend.empty() ? std::stoi(backend) : 0;
        if (stopped) kill(stopped, SIGSTOP);
        if (held && c.outage != Outage::ItsServerProcessStops) Cluster().Stop();
        if (held && c.outage == Outage::ServerRestarts) Cluster().Start();
        const bool waitedWithoutLimit = run.wait_for(kWatchdog) != std::future_status::ready;
        if (held && c.outage == Outage::ServerStaysDown) Cluster().Start();
        if (stopped) kill(stopped, SIGCONT);
        ReleaseCommits();
        const auto outcomes = run.get();
        ASSERT_TRUE(held);
        EXPECT_FALSE(waitedWithoutLimit);
        ASSERT_EQ(outcomes.size(), 1u);
        const FolderFiles files = FilesIn(folder);
        if (c.outage == Outage::ServerRestarts) {
            EXPECT_TRUE(outcomes[0].Succeeded()) << outcomes[0].message << outcomes[0].historyError;
            EXPECT_EQ(files.placed, 5);
            EXPECT_EQ(files.temporary, before.temporary);
            EXPECT_EQ(History(), "3|ok\n");
            continue;
        }
        const std::string& line = outcomes[0].message;
        EXPECT_NE(line.find("não foi possível saber se o histórico "), std::string::npos) << line;
        EXPECT_NE(line.find("os arquivos novos ficaram com nomes temporários " + folder.string()), std::string::npos)
            << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (c.outage == Outage::ItsServerProcessStops) {
            EXPECT_NE(line.find("o processo " + backend + " do servidor, que recebeu a confirmação, ainda existe"),
                      std::string::npos)
                << line;
        }
        EXPECT_EQ(files.temporary, before.temporary + 5);
        EXPECT_EQ(files.placed, before.placed);  // the first case's, as they were
        // The key the line names is the row the server kept once its process went on.
        const auto at = line.find("id_historico_neogrid = ");
        ASSERT_NE(at, std::string::npos) << line;
        const std::string key = line.substr(at + 23, line.find(':', at) - at - 23);
        std::string kept;
        for (int i = 0; i < 100 && kept.empty(); ++i, std::this_thread::sleep_for(100ms))
            kept = ServerValue(name,
                               "SELECT coalesce(mensagem_integracao, 'ok') FROM korax_ven.historico_neogrid "
                               "WHERE id_historico_neogrid = " +
                                   key);
        EXPECT_EQ(kept, "ok") << key;
    }
}

TEST_F(ServerOutages, TermWhileTheServerHoldsTheCommitEndsTheRunWithItsFilesAndRowAgreeing) {
    ASSERT_EQ(Create({"--demo"}), 0);
    HoldCommits();
    testsupport::ChildProcess run(
        PROGRAM,
        {"gerar", admin, "--config", settings, "--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "3"},
        dir.File("gerar.log"));

    const bool held = CommitHeldForTheStandby(name);
    run.Signal(SIGTERM);
    const std::optional<int> status = run.WaitAtMost(kWatchdog);
    const bool waitedWithoutLimit = !status.has_value();
    ReleaseCommits();
    run.Wait();
    const std::string output = run.Log();
    ASSERT_TRUE(held) << output;
    EXPECT_FALSE(waitedWithoutLimit) << output;
    EXPECT_EQ(run.Wait(), 128 + SIGTERM) << output;
    // The server kept the row (committed before the standby was given up): the files are in place.
    const FolderFiles files = FilesIn(Folder("integracao_3_HBNE"));
    EXPECT_EQ(files.placed, 5) << output;
    EXPECT_EQ(files.temporary, 0) << output;
    EXPECT_EQ(History(), "3|ok\n");
}

}  // namespace
