// The database product an ODBC driver reports decides the dialect: one the
// engine does not run is refused with its name and the data source's.
#include <gtest/gtest.h>

#include "DataError.h"
#include "OdbcSourceEngine.h"

namespace {

// Passes each product name in a table to engine::SupportedOdbcProduct together with the same data
// source text. A name that is taken must return its dialect; a refused one must throw an
// EngineError whose message holds both the row's fragment and the data source. The normal path and
// the handler each check the taken flag, so a row that goes the wrong way fails on either path.
TEST(OdbcProduct, OnlyAProductTheEngineRunsIsTaken) {
    struct Case {
        const char* why;
        const char* product;
        bool taken;
        const char* message;  // part of the refusal
        // Compared only when the call returns, so refused rows leave the default.
        data::OdbcDbms dialect = data::OdbcDbms::PostgreSQL;
    };
    const Case cases[] = {
        {"PostgreSQL's driver", "PostgreSQL", true, ""},
        {"a PostgreSQL-based product naming itself so", "PostgreSQL 15.8", true, ""},
        {"SQLite's driver", "SQLite", false, "é do produto \"SQLite\", que o módulo não suporta"},
        {"another server", "Microsoft SQL Server", false, "do produto \"Microsoft SQL Server\""},
        {"Oracle's driver", "Oracle", true, "", data::OdbcDbms::Oracle},
        {"a driver that names no product", "", false, "um produto que o driver não informa"},
        {"a name with a control character", "Evil\x1B[2J", false, "do produto \"Evil\\x1B[2J\""},
    };
    const std::string source = "odbc:DSN=erp;UID=korax";
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(engine::SupportedOdbcProduct(c.product, source), c.dialect) << c.why;
            EXPECT_TRUE(c.taken) << c.why;
        } catch (const data::EngineError& e) {
            EXPECT_FALSE(c.taken) << c.why << ": " << e.what();
            const std::string message = e.what();
            // The control character row expects the four visible characters \x1B here, not the raw
            // escape byte.
            EXPECT_NE(message.find(c.message), std::string::npos) << c.why << ": " << message;
            EXPECT_NE(message.find("A fonte de dados ODBC odbc:DSN=erp;UID=korax"), std::string::npos) << message;
        }
    }
}

}  // namespace
