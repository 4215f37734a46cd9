#include <gtest/gtest.h>

#include "SqlScript.h"

using Statements = std::vector<std::string>;

TEST(SqlScriptTest, SplitsAtLineEndSemicolonsAndSlashLines) {
    struct Case {
        const char* why;
        std::string script;
        Statements expected;
    };
    const Case cases[] = {
        {"one per line", "select 1 from dual;\nselect 2 from dual;\n", {"select 1 from dual", "select 2 from dual"}},
        {"a statement over several lines", "select a,\n  b\nfrom t;\n", {"select a,\n  b\nfrom t"}},
        {"a ';' inside a line does not end it", "select 'a;b' from dual;\n", {"select 'a;b' from dual"}},
        {"a PL/SQL block ends at '/'", "BEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;\n/\nselect 1 from dual;",
         {"BEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;", "select 1 from dual"}},
        {"CR LF line ends and blank lines", "\r\nselect 1 from dual;\r\n\r\n", {"select 1 from dual"}},
        {"text left at the end", "select 1 from dual", {"select 1 from dual"}},
        {"a word that begins with begin is no block", "beginning;\n", {"beginning"}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::SplitScript(c.script), c.expected) << c.why;
}

TEST(SqlScriptTest, ArgumentLosesItsSemicolonUnlessABlock) {
    EXPECT_EQ(app::StatementFromArgument(" select 1 from dual ; "), "select 1 from dual");
    EXPECT_EQ(app::StatementFromArgument("BEGIN KORAX.SET_NLS_PARAMETERS; END;"), "BEGIN KORAX.SET_NLS_PARAMETERS; END;");
}
