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

TEST(SqlScriptTest, OnlyTheLexersTokensSplit) {
    struct Case {
        const char* why;
        std::string script;
        Statements expected;
    };
    const Case cases[] = {
        {"a ';' ending a line inside a literal", "select 'a;\nb' from dual;\n", {"select 'a;\nb' from dual"}},
        {"a ';' ending a line comment", "select 1 um -- fim;\nfrom dual;\n", {"select 1 um -- fim;\nfrom dual"}},
        {"a '/' line inside a block comment", "select 1\n/*\n/\n*/ from dual;", {"select 1\n/*\n/\n*/ from dual"}},
        {"a '/' line inside a literal", "select '\n/\n' from dual;", {"select '\n/\n' from dual"}},
        {"a '/' line inside a quoted name", "select 1 \"a\n/\nb\" from dual;", {"select 1 \"a\n/\nb\" from dual"}},
        {"a block after a comment stays whole", "-- rotina\nBEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;\n/\n",
         {"BEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;"}},
        {"a block after a block comment", "/* a; b */ declare\nbegin\n  null;\nend;\n/", {"declare\nbegin\n  null;\nend;"}},
        {"two statements on one line", "select 1 from dual; select 2 from dual;", {"select 1 from dual", "select 2 from dual"}},
        {"a '/' of a division is no '/' line", "select 4\n/ 2 from dual;", {"select 4\n/ 2 from dual"}},
        {"a statement ended by a '/' line", "select 1 from dual\n/\n", {"select 1 from dual"}},
        {"empty statements", ";;select 1 from dual;;", {"select 1 from dual"}},
        {"comments only", "-- nada\n/* nada */\n", {}},
        {"a UTF-8 byte-order mark at the start", "\xEF\xBB\xBFselect 1 from dual;", {"select 1 from dual"}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::SplitScript(c.script), c.expected) << c.why;
}

TEST(SqlScriptTest, UnterminatedTextIsRefusedWithItsPlace) {
    try {
        app::SplitScript("select 1 from dual;\nselect 'aberto from dual;\n");
        ADD_FAILURE() << "texto não terminado aceito";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("linha 2, coluna 8"), std::string::npos) << error.what();
    }
}

TEST(SqlScriptTest, ManyBlankLinesInOneStatement) {
    // Splitting takes one pass over the text: a statement of 50,000 lines is
    // as quick to split as a short one (a pass per line took seconds).
    const std::string blankLines(50000, '\n');
    const Statements statements = app::SplitScript("select 1 um" + blankLines + "from dual;\nselect 2 from dual;\n");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0], "select 1 um" + blankLines + "from dual");
    EXPECT_EQ(statements[1], "select 2 from dual");
}

TEST(SqlScriptTest, ArgumentLosesItsSemicolonUnlessABlock) {
    EXPECT_EQ(app::StatementFromArgument(" select 1 from dual ; "), "select 1 from dual");
    EXPECT_EQ(app::StatementFromArgument("BEGIN KORAX.SET_NLS_PARAMETERS; END;"), "BEGIN KORAX.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(app::StatementFromArgument("/* rotina */ BEGIN KORAX.SET_NLS_PARAMETERS; END;"),
              "/* rotina */ BEGIN KORAX.SET_NLS_PARAMETERS; END;");
}
