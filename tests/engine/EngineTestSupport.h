#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OracleEngine.h"
#include "Routines.h"
#include "TempDir.h"
#include "Value.h"

namespace enginetest {

// One case of a table-driven engine test: a statement and the rows it must
// give ("a|b;c|d", values as Oracle shows them, NULL for null, dates as
// D:yyyy-mm-dd hh:mi:ss), or "ERROR:" and the start of the error message.
struct StatementCase {
    const char* sql;
    const char* expected;
};

// A real SQLite file in a temporary folder, opened through the Oracle engine.
class EngineFixture {
public:
    EngineFixture();

    // Plain SQLite, for creating tables and rows the way the ERP layer does.
    void Sqlite(const std::string& sql);
    // Runs an Oracle-dialect statement and renders its rows, or the error.
    std::string Run(const std::string& sql, const std::vector<std::pair<std::string, data::Value>>& params = {});
    data::EngineSession& Session();
    engine::RoutineRegistry& Registry() { return *registry_; }
    engine::OracleEngine& Engine() { return *engine_; }
    // Reopens the session (after routines were added).
    void Reopen();

private:
    testsupport::TempDir dir_;
    std::shared_ptr<engine::RoutineRegistry> registry_;
    std::unique_ptr<engine::OracleEngine> engine_;
    std::unique_ptr<data::EngineSession> session_;
};

std::string Render(const data::Value& value);

// Runs every case and checks its rows or error (the error by its start).
void ExpectCases(EngineFixture& fixture, const std::vector<StatementCase>& cases);

// A fixed SYSDATE: 2024-03-05 14:30:15.
double FixedClock();

}  // namespace enginetest
