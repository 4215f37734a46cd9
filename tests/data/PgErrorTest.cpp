/*
 * Runs failing statements and failing logons against a live PostgreSQL server and checks the
 * exception that comes back: its ORA code, its SQLSTATE and its text. Each fixture test starts
 * with a database of its own and a superuser session on it. Tests that need another logon change
 * the result of Parameters() and pass it to Open, which leaves the fixture's session untouched.
 * The last test needs no server and only compares the output of data::OneLine with expected text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "PgError.h"
#include "PgFixture.h"

using data::Value;

namespace {

// Pads the code with zeros to five digits, so 1 gives "ORA-00001: " and 12899 gives "ORA-12899: ".
// The buffer holds codes of up to nine digits; snprintf would cut anything longer.
std::string OraPrefix(int code) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix;
}

}  // namespace

// Each case provokes one server error and compares all parts of the exception with the table. The
// SQLSTATE alone does not settle the Oracle code: 23503 must become 2291 when the parent row is
// missing and 2292 when a child row remains.
TEST_F(PgFixture, ServerErrorsCarryTheOracleCodeTheSqlStateAndTheServerMessage) {
    struct Case {
        const char* why;
        const char* setup;
        const char* failing;
        const char* sqlState;
        // Zero stands for an SQLSTATE without an Oracle counterpart; the message must then carry
        // no "ORA-" at all.
        int oracleCode;
        // Matched as a substring, so an entry may start in the middle of the server's sentence, as
        // the foreign key ones do.
        const char* serverMessage;
    };
    const Case cases[] = {
        {"unique violation", "CREATE TABLE u (id integer PRIMARY KEY); INSERT INTO u VALUES (1)",
         "INSERT INTO u VALUES (:id)", "23505", 1, "duplicate key value violates unique constraint \"u_pkey\""},
        {"NULL into a NOT NULL column", "CREATE TABLE n (v integer NOT NULL)", "INSERT INTO n VALUES (NULL)", "23502",
         1400, "null value in column \"v\" of relation \"n\" violates not-null constraint"},
        {"text longer than the column", "CREATE TABLE l (v varchar(3))", "INSERT INTO l VALUES ('abcd')", "22001",
         12899, "value too long for type character varying(3)"},
        {"number past the column's precision", "CREATE TABLE r (v numeric(3,1))", "INSERT INTO r VALUES (123.4)",
         "22003", 1438, "numeric field overflow"},
        {"division by zero in a query", "", "SELECT 1 / 0", "22012", 1476, "division by zero"},
        {"division by zero in a statement", "CREATE TABLE z (v integer)", "INSERT INTO z VALUES (1 / 0)", "22012", 1476,
         "division by zero"},
        {"missing table", "", "SELECT * FROM nao_existe", "42P01", 942, "relation \"nao_existe\" does not exist"},
        {"missing parent row", "CREATE TABLE p (id integer PRIMARY KEY); CREATE TABLE f (p integer REFERENCES p)",
         "INSERT INTO f VALUES (9)", "23503", 2291, "violates foreign key constraint \"f_p_fkey\""},
        {"remaining child row",
         "CREATE TABLE p (id integer PRIMARY KEY); CREATE TABLE f (p integer REFERENCES p);"
         " INSERT INTO p VALUES (1); INSERT INTO f VALUES (1)",
         "DELETE FROM p", "23503", 2292, "violates foreign key constraint \"f_p_fkey\" on table \"f\""},
        {"check constraint", "CREATE TABLE c (v integer CHECK (v > 0))", "INSERT INTO c VALUES (-1)", "23514", 2290,
         "violates check constraint \"c_v_check\""},
        {"text that is no number", "", "SELECT CAST('abc' AS numeric)", "22P02", 1722,
         "invalid input syntax for type numeric: \"abc\""},
        {"missing column", "CREATE TABLE m (v integer)", "SELECT nao_existe FROM m", "42703", 904,
         "column \"nao_existe\" does not exist"},
        {"no Oracle equivalent: code 0", "", "SELEC 1", "42601", 0, "syntax error at or near \"SELEC\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new database for each case lets the setups reuse table names: two of them create p and
        // f.
        const std::string db = cluster.CreateDatabase();
        if (*c.setup) cluster.Execute(db, c.setup);
        auto parameters = Parameters();
        parameters.Set("Database", cluster.KeywordText(db));
        auto on = Open(parameters);
        try {
            auto statement = on->Prepare(c.failing);
            // Only the unique violation has a marker. Binding 1 repeats the id that its setup
            // inserted, which is what triggers the error.
            if (statement->ParameterCount() > 0) statement->Bind(0, Value::Integer(1));
            // Steps to the end, because an error may show up only while the statement runs and not
            // when it is prepared.
            while (statement->Step()) {
            }
            ADD_FAILURE() << "no error";
        } catch (const data::PgError& error) {
            const std::string message = error.what();
            EXPECT_EQ(error.SqlState(), c.sqlState) << message;
            EXPECT_EQ(error.Code(), c.oracleCode) << message;
            // rfind with start position 0 can match only at the beginning, so this asks whether
            // the message starts with the prefix. For 942 that is "ORA-00942: ".
            if (c.oracleCode != 0)
                EXPECT_EQ(message.rfind(OraPrefix(c.oracleCode), 0), 0u) << message;
            else
                EXPECT_EQ(message.find("ORA-"), std::string::npos) << message;
            EXPECT_NE(message.find(c.serverMessage), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("(SQLSTATE ") + c.sqlState + ")"), std::string::npos) << message;
        }
    }
}

TEST_F(PgFixture, RowLockedElsewhereIsResourceBusy) {
    Exec("CREATE TABLE k (id integer PRIMARY KEY)");
    Exec("INSERT INTO k VALUES (1)");
    // The lock needs a second session, since a transaction never conflicts with row locks it holds
    // itself.
    auto holder = Open(Parameters());
    // A row lock lasts until its transaction ends. Without this call it would be gone as soon as
    // the SELECT finished, and the NOWAIT query below would succeed.
    holder->BeginTransaction();
    Rows(*holder, "SELECT id FROM k WHERE id = 1 FOR UPDATE");
    try {
        // NOWAIT makes the server report the conflict at once. Without it this call would wait for
        // a lock that only this same thread can release, further down.
        Rows("SELECT id FROM k WHERE id = :id FOR UPDATE NOWAIT", {Value::Integer(1)});
        ADD_FAILURE() << "the locked row was taken";
    } catch (const data::PgError& error) {
        EXPECT_EQ(error.Code(), 54) << error.what();
        EXPECT_EQ(error.SqlState(), "55P03");
        EXPECT_EQ(std::string(error.what()).rfind("ORA-00054: ", 0), 0u) << error.what();
        EXPECT_NE(std::string(error.what()).find("could not obtain lock on row in relation \"k\""), std::string::npos)
            << error.what();
    }
    // Frees the row, so the last query can lock it. That query runs on the session that has just
    // failed, which shows that the error left it usable.
    holder->Rollback();
    EXPECT_EQ(Rows("SELECT id FROM k WHERE id = 1 FOR UPDATE NOWAIT").size(), 1u);
}

TEST_F(PgFixture, PasswordGoesApartAndNeverIntoMessages) {
    // Spaces, quotes and a backslash: text that would break a connection
    // string built by concatenation.
    const std::string role = "usuario_" + database;
    const std::string right = "Certa 'sen\\ha' 123";
    // The same password as in the line above, written as an SQL literal: its single quotes are
    // doubled, while the backslash stands for itself in both.
    cluster.Execute(database, "CREATE ROLE " + role + " LOGIN PASSWORD 'Certa ''sen\\ha'' 123'");

    auto parameters = Parameters();
    parameters.Set("User_Name", role);
    parameters.Set("Password", right);
    auto logged = Open(parameters);
    // The server's own answer shows that the session runs as the new role and not as the superuser
    // set by Parameters().
    EXPECT_EQ(Rows(*logged, "SELECT current_user"), (std::vector<std::vector<Value>>{{Value::Text(role)}}));

    const std::string wrong = "Errada-987 'x'";
    parameters.Set("Password", wrong);
    try {
        Open(parameters);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const data::PgError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.Code(), 1017) << message;
        EXPECT_NE(message.find("password authentication failed for user \"" + role + "\""), std::string::npos)
            << message;
        EXPECT_EQ(message.find("Errada-987"), std::string::npos) << message;
        // The right password was used with this parameter list just before, so its text is checked
        // for as well.
        EXPECT_EQ(message.find("Certa"), std::string::npos) << message;
    }

    // A password written into the database URI is refused before libpq sees
    // it, and stays out of the message too.
    parameters.Remove("Password");
    std::string uri = cluster.Uri(database);
    uri.insert(std::string("postgresql://").size(), role + ":Na-Uri-456@");
    parameters.Set("Database", uri);
    try {
        Open(parameters);
        ADD_FAILURE() << "a password in the URI was accepted";
    } catch (const data::DataError& error) {
        // The refusal still shows the user, with the password replaced by three asterisks.
        EXPECT_NE(std::string(error.what()).find(role + ":***@"), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).find("Na-Uri-456"), std::string::npos) << error.what();
    }
}

TEST_F(PgFixture, DatabaseGivenAsUriOrKeywords) {
    // Both spellings of the target must lead to the same database; the server's current_database()
    // decides, not the text that was passed in.
    for (const std::string& target : {cluster.Uri(database), cluster.KeywordText(database)}) {
        data::ParameterList parameters;
        parameters.Set("Database", target);
        parameters.Set("User_Name", testsupport::PgCluster::kSuperuser);
        auto on = Open(parameters);
        EXPECT_EQ(Rows(*on, "SELECT current_database()"), (std::vector<std::vector<Value>>{{Value::Text(database)}}))
            << target;
    }
}

TEST_F(PgFixture, MissingDatabaseIsRefusedNamingIt) {
    auto parameters = Parameters();
    parameters.Set("Database", cluster.KeywordText("nao_existe"));
    try {
        Open(parameters);
        ADD_FAILURE() << "a missing database was opened";
    } catch (const data::PgError& error) {
        EXPECT_NE(std::string(error.what()).find("database \"nao_existe\" does not exist"), std::string::npos)
            << error.what();
        // The message must also name the target, with the database after a slash, besides quoting
        // the server's sentence.
        EXPECT_NE(std::string(error.what()).find("/nao_existe"), std::string::npos) << error.what();
    }
    // An empty target has to be refused too, here as an EngineError.
    parameters.Set("Database", "");
    EXPECT_THROW(Open(parameters), data::EngineError);
}

// A line break together with the blanks around it becomes a single space: "a\r\n  b" turns into "a
// b". Text without line breaks comes through unchanged.
TEST(PgErrorText, LibpqsTextsOfSeveralLinesReadAsOneLine) {
    struct Case {
        const char* why;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a lost connection's explanation",
         "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n\tbefore "
         "or while processing the request.",
         "server closed the connection unexpectedly This probably means the server terminated abnormally before or "
         "while processing the request."},
        {"a refused socket and libpq's hint",
         "connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: No such file or directory\n\tIs the server "
         "running locally and accepting connections on that socket?",
         "connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: No such file or directory Is the server "
         "running locally and accepting connections on that socket?"},
        {"CR LF and runs of blanks", "a\r\n  b", "a b"},
        {"one line stays as it is", "timeout expired", "timeout expired"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::OneLine(c.text), c.expected) << c.why;
}
