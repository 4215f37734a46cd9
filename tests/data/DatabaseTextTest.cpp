// A database text is read once: a file path or a server text, a password in
// it refused, and every message shows it masked and cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "Connection.h"
#include "DataError.h"
#include "DatabaseText.h"
#include "SqliteEngine.h"

using data::DatabaseText;

namespace {

struct Outcome {
    std::optional<DatabaseText::Kind> kind;  // empty when refused
    std::string message;                     // the refusal, or what Shown() gives
};

Outcome ReadText(const std::string& text) {
    try {
        const DatabaseText read = DatabaseText::Read(text);
        return {read.kind(), read.Shown()};
    } catch (const data::DataError& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace

TEST(DatabaseTextTest, PasswordsAreRefusedAndNeverShown) {
    struct Case {
        const char* why;
        std::string text;
        const char* secret;    // must appear in no message ("" when none)
        const char* expected;  // part of the refusal or of the shown text
    };
    const Case cases[] = {
        {"URI with a password", "postgresql://korax$admin:SENHA-URI@db.local/erp", "SENHA-URI",
         "postgresql://korax$admin:***@db.local/erp traz uma senha"},
        {"URI with a password parameter", "postgresql://db.local/erp?sslmode=disable&password=SENHA-PARAM",
         "SENHA-PARAM", "?sslmode=disable&password=*** traz uma senha"},
        {"URI with a percent-encoded password parameter", "postgres://db.local/erp?pass%77ord=SENHA-PCT", "SENHA-PCT",
         "pass%77ord=*** traz uma senha"},
        {"keywords with password=", "host=db.local dbname=erp password=SENHA-KW user=leitor", "SENHA-KW",
         "host=db.local dbname=erp password=*** user=leitor traz uma senha"},
        {"keywords with a quoted password holding blanks and a quote",
         "host=db.local password = 'SEN HA\\'X' dbname=erp", "SEN",
         "host=db.local password = *** dbname=erp traz uma senha"},
        {"malformed URI with a password", "postgresql://leitor:SENHA-MAL@[::1/erp", "SENHA-MAL",
         "postgresql://leitor:***@[::1/erp traz uma senha"},
        {"malformed keywords with a password", "host=db.local password='SENHA-ABERTA", "SENHA-ABERTA",
         "host=db.local password=*** traz uma senha"},
        {"a 5,000-character server text with a password",
         "postgresql://db.local/" + std::string(5000, 'x') + "?password=SENHA-LONGA", "SENHA-LONGA",
         "longo demais: 5043 caracteres, o máximo é 4096"},
        {"a 5,000-character file path", "/tmp/" + std::string(5000, 'a'), "", "longo demais: 5005 caracteres"},
        {"malformed URI without a password", "postgresql://db.local/erp?nada=1", "",
         "Texto de conexão do banco inválido: postgresql://db.local/erp?nada=1: invalid URI query parameter: \"nada\""},
        {"malformed keywords without a password", "host=db.local dbname", "",
         "Texto de conexão do banco inválido: host=db.local dbname: missing \"=\" after \"dbname\""},
        {"empty", "  ", "", "Banco de dados não informado"},
        {"ODBC text with PWD", "odbc:DRIVER={PostgreSQL Unicode};Servername=/tmp;PWD=SENHA-ODBC;Database=erp",
         "SENHA-ODBC", "PWD=***;Database=erp"},
        {"ODBC text with a braced Password holding ';'", "odbc:DSN=erp;Password={SEN;HA-CHAVE}", "SEN", "Password=***"},
        {"ODBC text with a stray ';' in a value", "odbc:DRIVER={PostgreSQL Unicode};Servername=/tmp;x;Database=erp", "",
         "a parte 3 ('x') não tem '='"},
        {"ODBC text with a brace left open", "odbc:DRIVER={PostgreSQL Unicode;Database=erp", "",
         "não se fecha com '}'"},
        {"ODBC text with a brace inside a plain value", "odbc:DSN=er}p", "", "tem chaves fora do lugar"},
        {"ODBC prefix and nothing after it", "odbc:", "", "Fonte de dados ODBC não informada"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = ReadText(c.text);
        EXPECT_FALSE(outcome.kind) << c.why;
        EXPECT_NE(outcome.message.find(c.expected), std::string::npos) << c.why << ": " << outcome.message;
        if (*c.secret) {
            EXPECT_EQ(outcome.message.find(c.secret), std::string::npos) << c.why << ": " << outcome.message;
            EXPECT_EQ(DatabaseText::Show(c.text).find(c.secret), std::string::npos) << c.why;
        }
        // A message carries the text cut, never thousands of characters of it.
        EXPECT_LT(outcome.message.size(), 700u) << c.why;
    }
}

TEST(DatabaseTextTest, EachTextKnowsItsKindAndShowsItself) {
    struct Case {
        const char* why;
        std::string text;
        DatabaseText::Kind kind;
        std::string shown;
    };
    const std::string longPath = "/dados/" + std::string(200, 'b') + "/erp.db";
    const Case cases[] = {
        {"a database file", "/tmp/erp.db", DatabaseText::Kind::File, "/tmp/erp.db"},
        {"a file name with a line feed", "/tmp/a\nb.db", DatabaseText::Kind::File, "/tmp/a\\x0Ab.db"},
        {"a long file path is cut with its length", longPath, DatabaseText::Kind::File,
         longPath.substr(0, 120) + "… (" + std::to_string(longPath.size()) + " caracteres)"},
        {"a URI with a user", "postgresql://korax%24admin@/erp?host=/tmp", DatabaseText::Kind::PostgresServer,
         "postgresql://korax%24admin@/erp?host=/tmp"},
        {"a URI whose user part is empty after the colon", "postgresql://leitor:@db.local/erp",
         DatabaseText::Kind::PostgresServer, "postgresql://leitor:@db.local/erp"},
        {"libpq keywords", "host=/tmp port=5432 dbname=erp user=leitor", DatabaseText::Kind::PostgresServer,
         "host=/tmp port=5432 dbname=erp user=leitor"},
        {"a keyword that only ends in password", "host=/tmp dbname=erp passfile=/tmp/p",
         DatabaseText::Kind::PostgresServer, "host=/tmp dbname=erp passfile=/tmp/p"},
        {"an ODBC data source name", "odbc:ERP", DatabaseText::Kind::OdbcSource, "odbc:ERP"},
        {"an ODBC connection string, its braced driver name kept", "odbc:DRIVER={PostgreSQL Unicode};Database=erp",
         DatabaseText::Kind::OdbcSource, "odbc:DRIVER={PostgreSQL Unicode};Database=erp"},
        {"an ODBC text with '=' and ';' inside braces", "odbc:DSN=erp;UID={a=b;c}", DatabaseText::Kind::OdbcSource,
         "odbc:DSN=erp;UID={a=b;c}"},
        {"a file whose name starts with odbc but has no colon", "odbc.db", DatabaseText::Kind::File, "odbc.db"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = ReadText(c.text);
        ASSERT_TRUE(outcome.kind) << c.why << ": " << outcome.message;
        EXPECT_EQ(*outcome.kind, c.kind) << c.why;
        EXPECT_EQ(outcome.message, c.shown) << c.why;
    }
}

TEST(DatabaseTextTest, AFileHasAFolderForItsSettingsAndAServerNone) {
    const std::filesystem::path here = std::filesystem::current_path();
    struct Case {
        const char* why;
        std::string text;
        std::optional<std::filesystem::path> folder;
    };
    const Case cases[] = {
        {"a path from the root", "/dados/erp.db", std::filesystem::path("/dados")},
        {"a bare name lies in the current folder", "erp.db", here},
        {"a relative path", "banco/erp.db", here / "banco"},
        {"a URI", "postgresql://korax@db.local/erp", std::nullopt},
        {"libpq keywords", "host=/tmp dbname=erp", std::nullopt},
        {"an ODBC data source", "odbc:DSN=erp", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DatabaseText::Read(c.text).Folder(), c.folder) << c.why;
}

TEST(DatabaseTextTest, AConnectionKeepsTheTextItWasGivenAndReadsAnotherOnce) {
    data::Connection connection(std::make_shared<data::SqliteEngine>(), "texto");
    EXPECT_FALSE(connection.ReadDatabase()) << "no database line";
    connection.SetDatabase(DatabaseText::Read("host=/tmp dbname=erp"));
    EXPECT_EQ(connection.Database(), "host=/tmp dbname=erp");
    ASSERT_TRUE(connection.ReadDatabase());
    EXPECT_TRUE(connection.ReadDatabase()->IsPostgresServer());
    // the line written as text, as a host's parameters are
    connection.Params().Set("Database", "/dados/erp.db");
    ASSERT_TRUE(connection.ReadDatabase());
    EXPECT_TRUE(connection.ReadDatabase()->IsFile());
    EXPECT_EQ(connection.ReadDatabase()->Text(), "/dados/erp.db");
}
