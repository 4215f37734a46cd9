// How an ODBC connection text is read, shown and handed to the driver.
#include <gtest/gtest.h>

#include <string>

#include "DataError.h"
#include "OdbcConnectionText.h"

using data::OdbcConnectionText;

TEST(OdbcConnectionText, ReadsAttributesAndDataSourceNames) {
    const auto text =
        OdbcConnectionText::Read("DRIVER={PostgreSQL Unicode};Servername=/tmp/x; Port = 5432 ;Opts={a;b}}c};");
    EXPECT_FALSE(text.IsDataSourceName());
    EXPECT_EQ(text.Value("driver"), "PostgreSQL Unicode");
    EXPECT_EQ(text.Value("PORT"), "5432");
    EXPECT_EQ(text.Value("Opts"), "a;b}c") << "a braced value keeps ';', and '}}' is one '}'";
    EXPECT_EQ(text.Attributes().size(), 4u);

    const auto name = OdbcConnectionText::Read("ERP_PRODUCAO");
    EXPECT_TRUE(name.IsDataSourceName());
    EXPECT_EQ(name.Value("DSN"), "ERP_PRODUCAO");
}

TEST(OdbcConnectionText, RefusesWhatTheDriverWouldMisreadNamingWhy) {
    struct Case {
        const char* why;
        const char* text;
        const char* told;
    };
    const Case cases[] = {
        {"empty", "  ", "não informada"},
        {"a stray ';' inside an unbraced value", "DSN=erp;Servername=a;b;Port=1", "a parte 3 ('b') não tem '='"},
        {"a brace left open", "DRIVER={PostgreSQL Unicode;Port=1", "a chave '{' do valor de DRIVER não se fecha"},
        {"text after the closing brace", "DRIVER={PostgreSQL} Unicode;Port=1", "depois da chave '}'"},
        {"a brace inside an unbraced value", "DSN=erp;Servername=a}b", "chaves fora do lugar"},
        {"a keyword with a brace", "DSN=erp;{x}=1", "tem chaves"},
        {"no keyword", "DSN=erp;=1", "não tem nome"},
        {"a password in the text", "DSN=erp;PWD=segredo", "(parâmetro Password)"},
        {"a password by its long keyword", "DSN=erp;password = {se;gredo}", "(parâmetro Password)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            OdbcConnectionText::Read(c.text);
            ADD_FAILURE() << "read";
        } catch (const data::DataError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.told), std::string::npos) << message;
            EXPECT_EQ(message.find("segredo"), std::string::npos) << message;
            EXPECT_EQ(message.find("gredo"), std::string::npos) << message;
        }
    }
}

TEST(OdbcConnectionText, AStrayPartAfterAPasswordIsNeverShown) {
    // "PWD=ab;cd": the stray "cd" is likely the rest of the password.
    try {
        OdbcConnectionText::Read("DSN=erp;PWD=ab;cd;Port=1");
        ADD_FAILURE() << "read";
    } catch (const data::DataError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find("ab"), std::string::npos) << message;
        EXPECT_NE(message.find("PWD=***"), std::string::npos) << message;
    }
}

TEST(OdbcConnectionText, ShowMasksEveryPasswordValue) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"DSN=erp;UID=u;PWD=segredo;Port=1", "DSN=erp;UID=u;PWD=***;Port=1"},
        {"DSN=erp;pwd={se;gr}}edo};Port=1", "DSN=erp;pwd=***;Port=1"},
        {"DSN=erp;Password = {se;gredo", "DSN=erp;Password =***"},
        {"DSN=erp;PWD=", "DSN=erp;PWD=***"},
        {"DSN=erp", "DSN=erp"},
        {"DSN=erp;Servername=a\nb", "DSN=erp;Servername=a\\x0Ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(OdbcConnectionText::Show(c.text), c.shown) << c.text;
}

TEST(OdbcConnectionText, HandsTheDriverItsTextWithTheCredentialsAndDefaults) {
    const auto text = OdbcConnectionText::Read("DRIVER={PostgreSQL Unicode};UID=outro;Fetch=50");
    EXPECT_EQ(text.With({{"UID", "leitor"}, {"PWD", "a;b}c"}}, {{"Fetch", "1000"}, {"UseDeclareFetch", "1"}}),
              "DRIVER=PostgreSQL Unicode;Fetch=50;UID=leitor;PWD={a;b}}c};UseDeclareFetch=1;")
        << "the credentials replace the text's, the text's own settings stay, braces where ODBC needs them";
    EXPECT_EQ(OdbcConnectionText::Read("ERP").With({}, {}), "DSN=ERP;");
}
