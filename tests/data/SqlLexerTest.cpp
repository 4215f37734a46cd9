#include <gtest/gtest.h>

#include "DataFixture.h"
#include "SqlLexer.h"
#include "StatementFile.h"

using data::FindParameters;

TEST(SqlLexerTest, FindsParametersOutsideLiteralsAndComments) {
    struct Case {
        const char* why;
        const char* sql;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"named and numbered", "select * from t where a = :codigo and b = :1", {"codigo", "1"}},
        {"one parameter used twice, in another case", "where a = :Id or b = :ID", {"Id"}},
        {"inside a string literal", "select ':nao' || 'it''s :nao' from dual where x = :sim", {"sim"}},
        {"inside a quoted identifier", "select \"a:nao\" from t", {}},
        {"inside a line comment", "select 1 -- :nao\nfrom t where a=:sim", {"sim"}},
        {"inside a block comment on its own lines", "/* Clausula\n :nao */\nselect :sim from dual", {"sim"}},
        {"PL/SQL assignment is no parameter", "begin x := :valor; end;", {"valor"}},
        {"a time inside text", "select to_date('10:30','HH24:MI') from dual", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FindParameters(c.sql), c.expected) << c.why;
}

TEST(SqlLexerTest, TokensCarryValueLineAndColumn) {
    const auto tokens = data::Tokenize("select a.\"Nome\",\n  'x''y' || .5 from korax_ven.t");
    ASSERT_EQ(tokens.size(), 13u);
    EXPECT_EQ(tokens[0].value, "SELECT");
    EXPECT_EQ(tokens[3].kind, data::TokenKind::QuotedIdentifier);
    EXPECT_EQ(tokens[3].value, "Nome");
    EXPECT_EQ(tokens[5].value, "x'y");
    EXPECT_EQ(tokens[5].line, 2);
    EXPECT_EQ(tokens[5].column, 3);
    EXPECT_EQ(tokens[6].value, "||");
    EXPECT_EQ(tokens[7].kind, data::TokenKind::Number);
    EXPECT_EQ(tokens[7].value, ".5");
    EXPECT_EQ(tokens[12].kind, data::TokenKind::End);
}

TEST(SqlLexerTest, UnterminatedTextNamesLineAndColumn) {
    ExpectDataError([] { data::Tokenize("select 1\nfrom t where a = 'abc"); },
                    {"aspas simples", "linha 2", "coluna 18"});
    ExpectDataError([] { data::Tokenize("select /* sem fim"); }, {"Comentário", "linha 1", "coluna 8"});
    ExpectDataError([] { data::Tokenize("select ? from t"); }, {"'?'", "coluna 8"});
}

TEST(SqlLexerTest, CutOrDamagedStatementsFailCleanly) {
    // Statements the module sends, cut inside a token or with one character
    // replaced by a quote, a colon or a stray byte: the scanner either reads
    // them or refuses them with a DataError, never anything else.
    const auto statements = testsupport::ModuleStatements();
    ASSERT_GE(statements.size(), 30u);
    int refused = 0;
    const auto scan = [&](const std::string& sql) {
        try {
            data::Tokenize(sql, true);
        } catch (const data::DataError&) {
            ++refused;
        }
    };
    for (const auto& sql : statements) {
        const auto tokens = data::Tokenize(sql, true);
        for (std::size_t t = 0; t < tokens.size(); t += 5) scan(sql.substr(0, tokens[t].offset + 1));
        for (std::size_t at = 0; at < sql.size(); at += 127)
            for (char damage : {'\'', '"', ':', '\x01', '\xff'}) {
                std::string damaged = sql;
                damaged[at] = damage;
                scan(damaged);
            }
    }
    EXPECT_GT(refused, 0);  // cut strings and stray bytes were among them
}
