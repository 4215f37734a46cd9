// One table of functions drives the resolver, the printer and the
// registration with SQLite: every row is checked for every arity it allows,
// and one past each end.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "EngineTestSupport.h"
#include "FunctionTable.h"
#include "SessionContext.h"

namespace enginetest {

namespace {

// The arities a row allows, an unlimited one up to three past its least.
std::vector<int> Arities(const engine::FunctionDefinition& f) {
    std::vector<int> arities;
    for (int n = f.minArgs; n <= (f.maxArgs < 0 ? f.minArgs + 3 : f.maxArgs); ++n) arities.push_back(n);
    return arities;
}

std::string NullArguments(int count) {
    std::string args;
    for (int i = 0; i < count; ++i) args += i ? ", null" : "null";
    return args;
}

}  // namespace

TEST(FunctionTable, EveryImplementedRowIsRegisteredForEachArity) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    engine::RoutineRegistry registry;
    engine::SessionContext context;
    context.db = db;
    context.registry = &registry;
    context.clock = FixedClock;
    engine::RegisterOracleFunctions(context);
    for (const auto& f : engine::FunctionDefinitions()) {
        if (!f.scalar && !f.window) continue;  // an SQLite built-in
        for (int n : Arities(f)) {
            // SQLite prepares a call only of a function registered with that many arguments
            const std::string sql = std::string("SELECT ") + f.target + "(" + NullArguments(n) + ")";
            sqlite3_stmt* stmt = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
                << sql << ": " << sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
}

TEST(FunctionTable, OracleNamesTakeTheirAritiesAndNoOthers) {
    EngineFixture f;
    for (const auto& def : engine::FunctionDefinitions()) {
        if (!def.oracleName || (def.flags & engine::kOwnSyntax)) continue;
        const std::string name = def.oracleName;
        const std::string over = def.form == engine::FunctionForm::Ranking ? " over (order by 1)" : "";
        const auto call = [&](int n) { return "select " + name + "(" + NullArguments(n) + ")" + over + " from dual"; };
        for (int n : Arities(def)) {
            // every allowed arity runs (NULL in gives a row, never an error)
            const std::string got = f.Run(call(n));
            EXPECT_EQ(got.rfind("ERROR:", 0), std::string::npos) << call(n) << "\n  deu: " << got;
        }
        // one argument fewer than the least, and one more than the most, are ORA-00909
        if (def.minArgs > 0) {
            EXPECT_EQ(f.Run(call(def.minArgs - 1)).substr(0, 15), "ERROR:ORA-00909") << call(def.minArgs - 1);
        }
        if (def.maxArgs >= 0) {
            EXPECT_EQ(f.Run(call(def.maxArgs + 1)).substr(0, 15), "ERROR:ORA-00909") << call(def.maxArgs + 1);
        }
    }
    // regression: count() answered 1
    EXPECT_EQ(f.Run("select count() from dual").substr(0, 15), "ERROR:ORA-00909");
    // count(*) is the one star argument
    EXPECT_EQ(f.Run("select count(*) from dual"), "1");
}

}  // namespace enginetest
