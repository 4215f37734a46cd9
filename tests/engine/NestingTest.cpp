// Statements nested deeper than the engine's limit are refused with an error;
// long flat chains of AND, OR and || never nest deep.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"

namespace enginetest {

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// `first` followed by `times` more terms, each `separator` + `term`.
std::string Chain(const std::string& first, const std::string& separator, const std::string& term, int times) {
    return first + Repeat(separator + term, times);
}

struct GeneratedCase {
    std::string sql;
    const char* expected;  // rows, or "ERROR:" and the start of the message
};

}  // namespace

using Nesting = OnTargets;

TEST_P(Nesting, DepthLimitAndFlatChains) {
    EngineFixture f(GetParam());
    const char* tooDeep = "ERROR:ORA-03095: expression level is too deep, maximum 200";
    const GeneratedCase cases[] = {
        // parentheses within the limit
        {"select " + Repeat("(", 150) + "1" + Repeat(")", 150) + " from dual", "1"},
        // regression: 8,000 parentheses (3,000 with the sanitizers) overflowed the stack
        {"select " + Repeat("(", 8000) + "1" + Repeat(")", 8000) + " from dual", tooDeep},
        {"select 1 from dual where " + Repeat("(", 3000) + "1 = 1" + Repeat(")", 3000), tooDeep},
        // NOT, unary minus and nested sub-queries count as levels too
        {"select count(*) from dual where " + Repeat("not ", 10000) + "1 = 1", tooDeep},
        {"select " + Repeat("- ", 10000) + "1 from dual", tooDeep},
        {Repeat("select (", 300) + "select 1 from dual" + Repeat(") from dual", 300), tooDeep},
        {"select 1 from " + Repeat("(select 1 from ", 300) + "dual" + Repeat(")", 300), tooDeep},
        // regression: chains of 100,000 terms overflowed the stack; OR and || are balanced and run
        {"select count(*) from dual where " + Chain("1 = 0", " or ", "1 = 0", 19998) + " or 1 = 1", "1"},
        {"select length(" + Chain("'a'", " || ", "'a'", 19999) + ") from dual", "20000"},
        // one AND joins up to 999 conditions, those of an AND in parentheses counted among them; the engine
        // refuses more on every target (SQLite refuses them itself when it moves the condition into a view)
        {"select count(*) from dual where " + Chain("1 = 1", " and ", "1 = 1", 998), "1"},
        {"select count(*) from dual where " + Chain("1 = 1", " and ", "1 = 1", 999),
         "ERROR:ORA-03095: expression level is too deep: mais de 999 condições unidas por AND"},
        {"select count(*) from dual where " + Chain("1 = 1", " and ", "1 = 1", 19999), "ERROR:ORA-03095"},
        {"select count(*) from dual where (" + Chain("1 = 1", " and ", "1 = 1", 499) + ") and (" +
             Chain("1 = 1", " and ", "1 = 1", 499) + ")",
         "ERROR:ORA-03095"},
        // conditions under OR or NOT belong to their own AND
        {"select count(*) from dual where (" + Chain("1 = 1", " and ", "1 = 1", 599) + ") or not (" +
             Chain("1 = 1", " and ", "1 = 0", 599) + ")",
         "1"},
        // a run of || inside + and -, from left to right
        {"select 1 + 2 || 3 || 4 - 1, 5 - 1 || 0 || 0 + 1 from dual", "333|401"},
        // + - * / chains nest as deep as they are long: a short one runs, a long one is refused
        {"select " + Chain("1", " + ", "1", 20) + " - 1 from dual", "20"},
        {"select " + Chain("1", " + ", "1", 19999) + " from dual", tooDeep},
        {"select " + Chain("2", " * ", "1", 19999) + " from dual", tooDeep},
    };
    for (const auto& c : cases) ExpectAnswer(f, c.sql, f.Run(c.sql), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, Nesting, AllTargets(), TargetName);

}  // namespace enginetest
