/*
 * Checks how a script of SQL and PL/SQL text is cut into statements, first as a whole string
 * through SplitScript, then through ScriptReader, which takes it from a stream and hands out one
 * statement per Next(). The same splitting rules are tried on both paths; the reader's tests add
 * what a stream brings: constructs cut by the end of a piece of input, how far ahead it reads, and
 * the size limit of a statement. Most tests are tables whose `why` text names the failing row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "DataError.h"
#include "SqlScript.h"

using Statements = std::vector<std::string>;

// A ";" ends a plain statement and is dropped from it. In a PL/SQL block it belongs to the text,
// so only a line with "/" ends the block: "END;" keeps its semicolon and the "/" disappears. Blank
// lines around statements are dropped, while line breaks inside them stay as written.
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
        {"a PL/SQL block ends at '/'",
         "BEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;\n/\nselect 1 from dual;",
         {"BEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;", "select 1 from dual"}},
        {"CR LF line ends and blank lines", "\r\nselect 1 from dual;\r\n\r\n", {"select 1 from dual"}},
        {"text left at the end", "select 1 from dual", {"select 1 from dual"}},
        {"a word that begins with begin is no block", "beginning;\n", {"beginning"}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::SplitScript(c.script), c.expected) << c.why;
}

// A ";" or "/" counts only outside literals, quoted names and comments. A comment before a
// statement is dropped, which lets the BEGIN or DECLARE after it still open a block; a comment
// inside a statement is part of its text. Nothing between two semicolons yields no statement, so
// ";;" adds no empty entry.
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
        {"a block after a comment stays whole",
         "-- rotina\nBEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;\n/\n",
         {"BEGIN\n  KORAX.SET_NLS_PARAMETERS;\nEND;"}},
        {"a block after a block comment",
         "/* a; b */ declare\nbegin\n  null;\nend;\n/",
         {"declare\nbegin\n  null;\nend;"}},
        {"two statements on one line",
         "select 1 from dual; select 2 from dual;",
         {"select 1 from dual", "select 2 from dual"}},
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
        // The place reported is where the literal opens, not where the text runs out: on the
        // second line "select " fills columns 1 to 7, so the quote is at column 8.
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
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(statements.size(), 2u);
    // The blank lines are inside the statement, so all 50,000 must come back.
    EXPECT_EQ(statements[0], "select 1 um" + blankLines + "from dual");
    EXPECT_EQ(statements[1], "select 2 from dual");
}

// An argument is one statement, so nothing is split. Outer blanks go, and so does the final ";" of
// a plain statement, but a block needs the one after END. Unlike SplitScript, a leading comment
// stays in the text, yet it must not hide the BEGIN behind it.
TEST(SqlScriptTest, ArgumentLosesItsSemicolonUnlessABlock) {
    EXPECT_EQ(app::StatementFromArgument(" select 1 from dual ; "), "select 1 from dual");
    EXPECT_EQ(app::StatementFromArgument("BEGIN KORAX.SET_NLS_PARAMETERS; END;"),
              "BEGIN KORAX.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(app::StatementFromArgument("/* rotina */ BEGIN KORAX.SET_NLS_PARAMETERS; END;"),
              "/* rotina */ BEGIN KORAX.SET_NLS_PARAMETERS; END;");
}

namespace {

// The statements of `script`, read as `sql` reads its standard input.
Statements ReadAll(const std::string& script) {
    std::istringstream in(script);
    app::ScriptReader reader(in);
    // Filled until Next() returns nothing. An exception from Next() passes through and the
    // statements gathered so far are lost with it, so a test that needs those before a refusal
    // calls the reader itself.
    Statements statements;
    while (auto statement = reader.Next()) statements.push_back(*statement);
    return statements;
}

}  // namespace

TEST(ScriptReaderTest, SplitsTheSameWhereverAPieceOfTheTextEnds) {
    // The script is read 32 KB at a time (or up to a line end): each construct
    // below is placed across the end of a piece at every offset.
    struct Case {
        const char* why;
        std::string tail;
        Statements expected;
    };
    const Case cases[] = {
        {"a literal holding ';'",
         "select 'a;b;c' x from dual;select 2 from dual;",
         {"select 'a;b;c' x from dual", "select 2 from dual"}},
        {"a block comment holding ';'", "select /* ; ; */ 1 from dual;", {"select /* ; ; */ 1 from dual"}},
        {"a q-quoted literal", "select q'[;']' from dual;", {"select q'[;']' from dual"}},
        {"the two halves of || and !=",
         "select 1 from dual where 'a'||'b' != 'c';",
         {"select 1 from dual where 'a'||'b' != 'c'"}},
        {"a number with an exponent", "select 1e+5 from dual;", {"select 1e+5 from dual"}},
        {"empty statements", ";;;;select 3 from dual;;;", {"select 3 from dual"}},
        {"a PL/SQL block and its '/' line",
         "begin\nkorax.x;\nend;\n/\nselect 4 from dual",
         {"begin\nkorax.x;\nend;", "select 4 from dual"}},
        {"a '/' of a division", "select 4\n/ 2 from dual;", {"select 4\n/ 2 from dual"}},
        {"a '/' line with blanks after it",
         "begin korax.x; end;\n/      \nselect 5 from dual",
         {"begin korax.x; end;", "select 5 from dual"}},
        {"a statement that goes on after blanks",
         "select\n  6    \n  from     dual;",
         {"select\n  6    \n  from     dual"}},
    };
    // 3 + 32764 + 1 bytes make exactly 32768, so the second piece starts right after this line.
    // Being a comment, it adds nothing to the expected statements.
    const std::string firstPiece = "-- " + std::string(32 * 1024 - 4, 'x') + "\n";  // a whole piece
    const std::string filler = "select 0 from dual;";
    for (const auto& c : cases) {
        // The filler statement comes out first in every run; its leading blanks are dropped.
        Statements expected = {"select 0 from dual"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // Shift 0 ends the piece just before the tail, and shift 23 ends it 23 bytes in. The tail
        // "select 1e+5 from dual;" has 22 bytes, so the last shift already passes its end.
        for (std::size_t shift = 0; shift < 24; ++shift) {
            // the second piece ends `shift` bytes into the tail
            const std::string blanks(32 * 1024 - filler.size() - shift, ' ');
            EXPECT_EQ(ReadAll(firstPiece + blanks + filler + c.tail), expected) << c.why << ", deslocado " << shift;
        }
    }
}

TEST(ScriptReaderTest, ASlashOnALineLongerThanAPiece) {
    // The piece ends in the blanks after the "/": what follows decides.
    const std::string blanks(40000, ' ');
    EXPECT_EQ(ReadAll("select 4\n/" + blanks + "2 from dual;"), Statements{"select 4\n/" + blanks + "2 from dual"})
        << "a division";
    // If the "/" were taken for a division, the block would swallow the select, since a ";" does
    // not end a block. The extra parentheses keep the comma between the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(ReadAll("begin korax.x; end;\n/" + blanks + "\nselect 5 from dual"),
              (Statements{"begin korax.x; end;", "select 5 from dual"}))
        << "a '/' line";
}

TEST(ScriptReaderTest, ReadsOnlyAsFarAsTheStatementAtHand) {
    // The first statement is handed out before the rest of a 400 KB script is read.
    std::string rest;
    // 20 bytes a line, 400,000 in all.
    for (int i = 0; i < 20000; ++i) rest += "select 1 from dual;\n";
    std::istringstream in("select 'primeiro' from dual;\n" + rest);
    app::ScriptReader reader(in);
    EXPECT_EQ(reader.Next(), "select 'primeiro' from dual");
    // Two pieces of 32 KB at most. On a stream that has failed tellg() gives -1, which the cast
    // turns into a huge number, so that breaks the bound too.
    EXPECT_LE(static_cast<std::size_t>(in.tellg()), 64u * 1024u);
    // Continues from the same reader: what it read ahead for the first statement must not be lost
    // or handed out twice.
    std::size_t count = 0;
    while (reader.Next()) ++count;
    EXPECT_EQ(count, 20000u);
}

TEST(ScriptReaderTest, AStatementPastTheLimitIsRefusedAsSoonAsItPassesIt) {
    // The text around the filling has 8 + 11 = 19 bytes, so the statement is exactly as long as
    // the limit.
    const std::string fits = "select '" + std::string(data::kMaxStatementBytes - 19, 'a') + "' from dual";
    ASSERT_EQ(fits.size(), data::kMaxStatementBytes);
    // The ";" that ends the statement does not count towards its length.
    EXPECT_EQ(ReadAll(fits + ";\n"), Statements{fits});

    // regression: 50 MB of ",1" (one statement) took 145 bytes of memory per byte read
    struct Case {
        const char* why;
        std::string start;
        char fill;
        const char* says;
    };
    const Case cases[] = {
        {"a select list that never ends", "select 1 from dual;\n\nselect 1", ',',
         "o comando da linha 3 passa de 1000000 bytes"},
        {"a literal that never ends", "select 1 from dual;\nselect '", 'a',
         "o comando da linha 2 passa de 1000000 bytes"},
        {"a comment that never ends", "select 1 from dual;\n\n\n/*", '*',
         "o comando da linha 4 passa de 1000000 bytes"},
        {"blanks after a '/' that never end", "select 1 from dual;\nselect 4\n/", ' ',
         "o comando da linha 2 passa de 1000000 bytes"},
    };
    for (const auto& c : cases) {
        // Three times the limit, so that reading everything before refusing would show in the
        // stream position checked at the end.
        std::istringstream in(c.start + std::string(3 * 1000 * 1000, c.fill));
        app::ScriptReader reader(in);
        // The good statement is still handed out; the refusal belongs to the next call.
        EXPECT_EQ(reader.Next(), "select 1 from dual") << c.why;
        try {
            reader.Next();
            ADD_FAILURE() << c.why << ": aceito";
        } catch (const data::EngineError& error) {
            EXPECT_EQ(error.Code(), 24373) << c.why;
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.why << ": " << error.what();
        }
        // refused within the limit and a piece of text, not after reading it all
        EXPECT_LE(static_cast<std::size_t>(in.tellg()), data::kMaxStatementBytes + 64u * 1024u) << c.why;
    }
}

TEST(ScriptReaderTest, TheLimitHoldsToTheByte) {
    // Each text is exactly its length; the limit's length passes, a byte more is
    // refused, wherever in its last piece of input the text ends.
    constexpr std::size_t kLimit = data::kMaxStatementBytes;
    // Each maker subtracts the length of its fixed text, so that the result has exactly `bytes`
    // bytes: 2 for "--", 4 for the marks of a block comment, 19 for the statement. The block in
    // the table does the same with 15 + 8 = 23.
    const auto lineComment = [](std::size_t bytes) { return "--" + std::string(bytes - 2, 'x'); };
    const auto blockComment = [](std::size_t bytes) { return "/*" + std::string(bytes - 4, '*') + "*/"; };
    const auto statement = [](std::size_t bytes) { return "select '" + std::string(bytes - 19, 'a') + "' from dual"; };
    struct Case {
        const char* why;
        std::function<std::string(std::size_t)> text;
        // Put around the measured text and not part of its length.
        std::string before, after;
        bool isStatement;  // handed out when it fits; a comment is not
    };
    // What follows a statement does not count: 100,000 line breaks before the ";" still let a text
    // of the limit's length pass. Comments are held to the limit although they are never handed
    // out.
    const Case cases[] = {
        {"a '--' comment, the script's last text", lineComment, "", "", false},
        {"a '--' comment, then a statement", lineComment, "", "\nselect 2 from dual;\n", false},
        {"a block comment, the script's last text", blockComment, "select 2 from dual;\n", "\n", false},
        {"a statement without ';', the script's last text", statement, "", "", true},
        {"a statement ending at ';'", statement, "", ";\n", true},
        {"a statement whose ';' comes after a line break", statement, "", "\n;\n", true},
        {"a statement whose ';' comes after many blank lines", statement, "", std::string(100000, '\n') + ";", true},
        {"a statement, then a comment", statement, "", "\n-- fim\n", true},
        {"a PL/SQL block ending at its '/' line",
         [](std::size_t bytes) { return "begin korax.x('" + std::string(bytes - 23, 'b') + "'); end;"; }, "", "\n/\n",
         true},
    };
    for (const auto& c : cases) {
        for (const std::size_t bytes : {kLimit, kLimit + 1}) {
            SCOPED_TRACE(std::string(c.why) + ", " + std::to_string(bytes) + " bytes");
            const std::string text = c.text(bytes);
            ASSERT_EQ(text.size(), bytes);
            // Built in script order: the statement before, the measured text, the statement after.
            // A text of the limit's length must leave its neighbours whole too.
            Statements expected;
            if (!c.before.empty()) expected.push_back("select 2 from dual");
            if (c.isStatement) expected.push_back(text);
            if (c.after.find("select 2") != std::string::npos) expected.push_back("select 2 from dual");
            if (bytes == kLimit) {
                EXPECT_EQ(ReadAll(c.before + text + c.after), expected);
                continue;
            }
            try {
                // ReadAll throws here, so for texts over the limit only the refusal is checked,
                // not the statements before it.
                ReadAll(c.before + text + c.after);
                ADD_FAILURE() << "aceito";
            } catch (const data::EngineError& error) {
                EXPECT_EQ(error.Code(), 24373);
                EXPECT_NE(std::string(error.what()).find("passa de 1000000 bytes"), std::string::npos) << error.what();
            }
        }
    }
}
