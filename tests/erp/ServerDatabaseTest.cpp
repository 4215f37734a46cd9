// Which engine a database argument opens: a server's or the embedded file's.
#include <gtest/gtest.h>

#include "DatabaseText.h"

TEST(ServerDatabase, ArgumentNamesServerOrFile) {
    struct Case {
        const char* argument;
        bool server;
    };
    const Case cases[] = {
        {"postgresql://korax@db.local:5432/erp", true},            // a URI
        {"postgres://korax@/erp?host=/var/run/postgresql", true},  // the short scheme, a Unix socket
        {"host=/tmp port=5432 dbname=erp", true},                  // libpq keywords
        {"/dados/erp.db", false},                                  // a file
        {"erp.db", false},                                         // a file in the current folder
        {"/dados/a=b.db", false},                                  // a file whose name holds '='
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::DatabaseText::KindOf(c.argument) == data::DatabaseText::Kind::PostgresServer, c.server)
            << c.argument;
}
