// The printer prints only calls the function table binds: a call the
// resolver left unbound, or bound to a name no row holds, is refused on
// every target with Oracle's error for an unknown name, never printed as
// something else.
#include <gtest/gtest.h>

#include "DataError.h"
#include "Dialect.h"
#include "Parser.h"
#include "SqlPrinter.h"

namespace enginetest {

namespace {

struct UnboundCall {
    const char* name;
    const char* sql;
    const char* boundTo;  // nullptr: left as the parser made it
    const char* expected;
};

const UnboundCall kUnboundCalls[] = {
    // a name no function has, never bound: no row may stand in for it
    {"unknown name", "select foo(1) from dual", nullptr, "ORA-00904: \"FOO\": invalid identifier (linha 1, coluna 8)"},
    // an Oracle function the resolver has not bound yet
    {"Oracle function not bound", "select upper('a') from dual", nullptr,
     "ORA-00904: \"UPPER\": invalid identifier (linha 1, coluna 8)"},
    // bound to a name that is no row of the function table
    {"bound to no row", "select foo(1) from dual", "ORA_NO_SUCH_FUNCTION",
     "ORA-00904: \"FOO\": invalid identifier (linha 1, coluna 8)"},
};

}  // namespace

TEST(SqlPrinter, RefusesCallsNoFunctionRowBinds) {
    for (const engine::Target target : {engine::Target::Sqlite, engine::Target::Postgres}) {
        const engine::Dialect& dialect = engine::DialectOf(target);
        for (const UnboundCall& c : kUnboundCalls) {
            SCOPED_TRACE(std::string(dialect.name) + ": " + c.name);
            auto statement = engine::ParseStatement(c.sql);
            auto& call = statement->query->first->items.at(0).expr->As<engine::FunctionCall>();
            if (c.boundTo) call.target = c.boundTo;
            engine::Translation translation;
            try {
                engine::Print(*statement, dialect, translation);
                ADD_FAILURE() << "printed: " << translation.sql;
            } catch (const data::EngineError& e) {
                EXPECT_EQ(std::string(e.what()), c.expected);
            }
        }
    }
}

}  // namespace enginetest
