#include <gtest/gtest.h>

#include "DataFixture.h"
#include "SqlLexer.h"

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
    ExpectDataError([] { data::Tokenize("select 1\nfrom t where a = 'abc"); }, {"aspas simples", "linha 2", "coluna 18"});
    ExpectDataError([] { data::Tokenize("select /* sem fim"); }, {"Comentário", "linha 1", "coluna 8"});
    ExpectDataError([] { data::Tokenize("select ? from t"); }, {"'?'", "coluna 8"});
}
