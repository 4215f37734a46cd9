#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "OracleEngine.h"
#include "PostgresEngine.h"
#include "Routines.h"
#include "TempDir.h"
#include "Translator.h"
#include "Value.h"

namespace enginetest {

// One case of a table-driven engine test: a statement and the rows it must
// give ("a|b;c|d", values as Oracle shows them, NULL for null, dates as
// D:yyyy-mm-dd hh:mi:ss), or "ERROR:" and the start of the error message.
struct StatementCase {
    const char* sql;
    const char* expected;
};

// How the engine reaches its database: SQLite in-process, or the test
// program's PostgreSQL cluster through libpq (PostgresEngine) or through
// unixODBC and PostgreSQL's ODBC driver (OdbcSourceEngine).
enum class Reach { Sqlite, PostgresLibpq, PostgresOdbc };

// The engine on one target: a real SQLite file in a temporary folder opened
// through OracleEngine, or a fresh database of the test program's
// PostgreSQL cluster opened through libpq or ODBC. The same cases run on
// every one with the same expected answers.
class EngineFixture {
public:
    explicit EngineFixture(Reach reach = Reach::Sqlite);

    engine::Target Target() const { return target_; }
    Reach HowReached() const { return reach_; }
    // Tables and rows made the way the ERP layer makes them, written in
    // SQLite's spelling (schema__table, NUMBER, VARCHAR2, DATE as days): on
    // PostgreSQL the tables go in their schemas with numeric, varchar and
    // timestamp(0) columns, and a number stored in a DATE column is that
    // many days since 1899-12-30.
    void Setup(const std::string& sql);
    // A sequence (dotted Oracle name) whose first NEXTVAL is `start`.
    void CreateSequence(const std::string& dottedName, std::int64_t start = 1);
    // Removes every sequence of the engine (SQLite: its table of sequences).
    void DropSequences();
    // Runs an Oracle-dialect statement and renders its rows, or the error.
    std::string Run(const std::string& sql, const std::vector<std::pair<std::string, data::Value>>& params = {});
    data::EngineSession& Session();
    engine::RoutineRegistry& Registry() { return *registry_; }
    void ClearCache();
    // Reopens the session (after routines were added).
    void Reopen();

private:
    Reach reach_;
    engine::Target target_;
    testsupport::TempDir dir_;
    std::string pgDatabase_;  // PostgreSQL: this fixture's database
    std::shared_ptr<engine::RoutineRegistry> registry_;
    std::unique_ptr<engine::OracleEngine> sqlite_;
    std::unique_ptr<engine::TranslatingEngine> server_;  // PostgreSQL, through libpq or ODBC
    std::unique_ptr<data::EngineSession> session_;
};

// Table runners run on every target and every way to it: a suite is declared
//   using Suite = OnTargets;  TEST_P(Suite, Case) { EngineFixture f(GetParam()); ... }
//   INSTANTIATE_TEST_SUITE_P(Targets, Suite, AllTargets(), TargetName);
class OnTargets : public ::testing::TestWithParam<Reach> {};
::testing::internal::ParamGenerator<Reach> AllTargets();
// The PostgreSQL server through each of its clients.
::testing::internal::ParamGenerator<Reach> PostgresClients();
std::string TargetName(const ::testing::TestParamInfo<Reach>& info);

std::string Render(const data::Value& value);

// Runs every case and checks its rows or error (the error by its start).
void ExpectCases(EngineFixture& fixture, const std::vector<StatementCase>& cases);

// Checks one case's answer. On PostgreSQL a case of the list of known
// differences (EngineTestSupport.cpp: Oracle's answer, which SQLite gives,
// not reached there yet, and why) is reported instead, and must still
// differ: one that starts to agree is a failure until it leaves the list.
void ExpectAnswer(const EngineFixture& fixture, const std::string& sql, const std::string& got,
                  const std::string& expected);

// A fixed SYSDATE: 2024-03-05 14:30:15.
double FixedClock();

}  // namespace enginetest
