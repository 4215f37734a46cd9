#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "Connection.h"
#include "DataError.h"
#include "PgError.h"
#include "PgFixture.h"
#include "PgSession.h"
#include "Query.h"

namespace {

using namespace std::chrono_literals;

// A server process stopped (SIGSTOP) for the test, resumed whatever happens.
class StoppedProcess {
public:
    explicit StoppedProcess(pid_t pid) : pid_(pid) {
        if (::kill(pid_, SIGSTOP) != 0) throw std::runtime_error("SIGSTOP falhou para " + std::to_string(pid_));
    }
    ~StoppedProcess() { Resume(); }
    void Resume() const { ::kill(pid_, SIGCONT); }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

private:
    pid_t pid_;
};

// Runs `work` on a thread of its own and returns the message it raised, or
// "(no failure)". A wait far past every bound of the data layer counts as
// "waited without limit": `release` then lets the work end.
template <typename Work, typename Release>
std::string FailureOf(Work work, Release release) {
    auto failure = std::async(std::launch::async, [work]() -> std::string {
        try {
            work();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(no failure)";
    });
    if (failure.wait_for(120s) == std::future_status::ready) return failure.get();
    release();
    failure.wait();
    return "(waited without limit)";
}

class PgTimeouts : public PgFixture {
protected:
    // Parameter lines of this test's database with the connection text's own additions.
    data::ParameterList With(const std::string& extra) const {
        data::ParameterList parameters = Parameters();
        parameters.Set("Database", cluster.KeywordText(database) + " " + extra);
        return parameters;
    }
};

TEST_F(PgTimeouts, StatementTimeoutHasTheModuleDefaultUnlessTheConnectionSetsOne) {
    struct Case {
        const char* why;
        const char* extra;
        const char* expected;  // the server's statement_timeout, in milliseconds
    };
    const Case cases[] = {
        {"none set: the module's default", "", "3600000"},
        {"the connection text's options", "options='-c statement_timeout=2500'", "2500"},
        {"0 (no limit) in the text takes the default", "options='-c statement_timeout=0'", "3600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto opened = Open(With(c.extra));
        const auto rows = Rows(*opened, "SELECT setting FROM pg_catalog.pg_settings WHERE name = 'statement_timeout'");
        EXPECT_EQ(rows.at(0).at(0).AsText(), c.expected);
        EXPECT_EQ(std::to_string(dynamic_cast<data::PgSession&>(*opened).StatementTimeout()), c.expected);
    }
}

TEST_F(PgTimeouts, AStoppedBackendIsGivenUpAfterTheStatementTimeoutAndItsGrace) {
    auto opened = Open(With("options='-c statement_timeout=1000'"));
    const pid_t backend = static_cast<pid_t>(Rows(*opened, "SELECT pg_backend_pid()").at(0).at(0).AsInteger());
    std::string failure;
    {
        const StoppedProcess stopped(backend);
        failure = FailureOf([&] { Rows(*opened, "SELECT 1"); }, [&] { stopped.Resume(); });
    }
    EXPECT_NE(failure.find("ORA-03113"), std::string::npos) << failure;
    EXPECT_NE(failure.find("não respondeu em"), std::string::npos) << failure;
    EXPECT_NE(failure.find("tempo limite de comando 1 s"), std::string::npos) << failure;
    EXPECT_TRUE(opened->Lost());
    // Nothing more is sent to it; a new session works.
    EXPECT_NE(FailureOf([&] { Rows(*opened, "SELECT 1"); }, [] {}).find("foi perdida"), std::string::npos);
    EXPECT_EQ(Rows(*Open(Parameters()), "SELECT 7").at(0).at(0).AsInteger(), 7);
}

TEST_F(PgTimeouts, AStoppedPostmasterFailsTheLogonWithinTheConnectTimeout) {
    std::string failure;
    {
        const StoppedProcess stopped(cluster.PostmasterPid());
        failure = FailureOf([&] { Open(With("connect_timeout=2")); }, [&] { stopped.Resume(); });
    }
    EXPECT_NE(failure.find("Não foi possível conectar ao PostgreSQL"), std::string::npos) << failure;
    EXPECT_NE(failure.find("connect_timeout=2 s"), std::string::npos) << failure;
}

TEST_F(PgTimeouts, AHeldTermCancelsTheStatementUnderWay) {
    // TERM held back on this thread, as a run holds it while it settles its files.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, nullptr), 0);
    const pthread_t self = pthread_self();
    auto opened = Open(Parameters());
    const std::string pid = Rows(*opened, "SELECT pg_backend_pid()").at(0).at(0).AsText();
    std::thread sender([&] {
        auto watcher = Open(Parameters());
        // Once the statement sleeps (in its cursor's first fetch), TERM arrives.
        for (int i = 0; i < 600; ++i) {
            if (!Rows(*watcher, "SELECT 1 FROM pg_stat_activity WHERE pid = " + pid + " AND wait_event = 'PgSleep'")
                     .empty())
                break;
            std::this_thread::sleep_for(50ms);
        }
        pthread_kill(self, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread): the signal a service stop sends
    });
    std::string failure = "(no failure)";
    try {
        Rows(*opened, "SELECT pg_sleep(20)");
    } catch (const data::EngineError& error) {
        failure = error.what();
    }
    sender.join();
    int taken = 0;
    const timespec none{};
    taken = sigtimedwait(&term, nullptr, &none);
    pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    EXPECT_EQ(taken, SIGTERM);
    EXPECT_NE(failure.find("ORA-01013"), std::string::npos) << failure;
    // Cancelled, not lost: the session goes on.
    EXPECT_FALSE(opened->Lost());
    EXPECT_EQ(Rows(*opened, "SELECT 3").at(0).at(0).AsInteger(), 3);
}

TEST_F(PgTimeouts, ALockHeldByAnotherSessionIsWaitedForTheModulesWaitOnly) {
    Exec("CREATE TABLE busy (id integer)");
    auto holder = Open(Parameters());
    holder->BeginTransaction();
    Rows(*holder, "LOCK TABLE busy IN ACCESS EXCLUSIVE MODE");
    const std::string failure = FailureOf([&] { Rows("SELECT count(*) FROM busy"); }, [&] { holder->Rollback(); });
    holder->Rollback();  // a second ROLLBACK only warns
    EXPECT_NE(failure.find("ORA-00054"), std::string::npos) << failure;
}

TEST_F(PgTimeouts, AConnectionLostToARestartIsReopenedWithItsLogonRunAgain) {
    Exec("CREATE TABLE t (id integer)");
    Exec("INSERT INTO t SELECT generate_series(1, 2500)");
    data::Connection connection(std::make_shared<data::PgEngine>());
    connection.Params() = Parameters();
    int logons = 0;
    connection.AfterConnect = [&](data::Connection&) { ++logons; };
    connection.Open();
    data::Query whole(connection, "whole");
    whole.SetSQLText("SELECT id FROM t ORDER BY id");
    whole.Open();
    whole.Next();
    data::Query forward(connection, "forward");
    forward.SetSQLText("SELECT id FROM t ORDER BY id");
    forward.SetUnidirectional(true);
    forward.Open();
    connection.StartTransaction();
    EXPECT_FALSE(connection.Lost());

    cluster.Stop();
    cluster.Start();
    EXPECT_ANY_THROW(connection.ExecSQL("INSERT INTO t VALUES (0)"));
    EXPECT_TRUE(connection.Lost());
    connection.Reconnect();
    EXPECT_EQ(logons, 2);
    EXPECT_FALSE(connection.Lost());
    EXPECT_FALSE(connection.InTransaction());
    // the rows held whole stay where they were; a cursor of the old session is gone
    ASSERT_TRUE(whole.Active());
    EXPECT_EQ(whole.FieldByName("id").AsInteger(), 2);
    EXPECT_FALSE(forward.Active());
    EXPECT_EQ(connection.ExecSQL("INSERT INTO t VALUES (0)"), 1);
}

}  // namespace
