// The ODBC engine through unixODBC and PostgreSQL's own ODBC driver: the
// same answers as the libpq engine, batches that keep memory flat, Oracle's
// statement-level rollback, errors with their SQLSTATE and native code.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "Connection.h"
#include "DataError.h"
#include "OdbcConnectionText.h"
#include "OdbcError.h"
#include "OdbcFixture.h"
#include "OdbcStatement.h"
#include "PgFixture.h"
#include "Query.h"
#include "TempDir.h"

using data::EncodeDateTime;
using data::FieldType;
using data::Value;

namespace {

// The error a piece of work raises, as the engine words it.
template <typename Work>
data::OdbcError OdbcFailureOf(Work work) {
    try {
        work();
    } catch (const data::OdbcError& error) {
        return error;
    }
    ADD_FAILURE() << "no failure";
    return data::OdbcError("(no failure)", 0, "", 0);
}

}  // namespace

TEST_F(OdbcFixture, TheSessionTellsTheDatabaseProduct) {
    EXPECT_EQ(session->DbmsName(), "PostgreSQL");
    EXPECT_EQ(session->Dbms(), data::OdbcDbms::PostgreSQL);
    EXPECT_EQ(session->DbmsVersion().substr(0, 2), "15") << session->DbmsVersion();
}

TEST_F(OdbcFixture, ResultValuesAreTheLibpqEnginesOnesByType) {
    struct Case {
        const char* why;
        const char* expression;
        Value expected;
    };
    const Case cases[] = {
        {"a whole numeric past a double's 53 bits stays exact", "123456789012345678::numeric(30,0)",
         Value::Integer(123456789012345678)},
        {"a decimal sum is read from its exact text, not summed as doubles", "0.1::numeric + 0.2::numeric",
         Value::Number(0.3)},
        {"many decimal digits", "1234567890.123456789::numeric(20,9)", Value::Number(1234567890.123456789)},
        {"a whole value with a scale is an integer", "12.00::numeric(10,2)", Value::Integer(12)},
        {"negative decimal", "-0.000123::numeric", Value::Number(-0.000123)},
        {"bigint", "9007199254740993::bigint", Value::Integer(9007199254740993)},
        {"double precision", "2.5::float8", Value::Number(2.5)},
        {"date", "DATE '2024-02-29'", Value::Date(EncodeDateTime(2024, 2, 29))},
        {"timestamp with its time of day", "TIMESTAMP '2024-06-30 23:59:58.123'",
         Value::Date(EncodeDateTime(2024, 6, 30, 23, 59, 58.123))},
        {"NULL", "NULL::integer", Value::Null()},
        {"empty text stays empty text on PostgreSQL", "''::varchar", Value::Text("")},
        {"UTF-8 accents and a character beyond the basic plane", "'ação ÇÉ € 𝄞'::varchar(20)",
         Value::Text("ação ÇÉ € 𝄞")},
        {"long text, read past a batch slot", "repeat('ação ', 3000)", Value::Text([] {
             std::string s;
             for (int i = 0; i < 3000; ++i) s += "ação ";
             return s;
         }())},
        {"bytes", "'\\x00ff41'::bytea", Value::Bytes(data::Blob{{0x00, 0xff, 0x41}})},
    };
    auto libpq = OpenThroughLibpq();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string sql = std::string("SELECT ") + c.expression;
        const Value read = Scalar(sql);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(read, Scalar(*libpq, sql)) << "libpq reads it otherwise";
    }
}

TEST_F(OdbcFixture, BoundValuesArriveExactByType) {
    Exec("CREATE TABLE t (n numeric(40,10), i bigint, d timestamp, s varchar(40), b bytea)");
    struct Case {
        const char* why;
        const char* column;
        Value bound;
        // Holds on the server for the stored row: the value arrived exact.
        const char* check;
    };
    const Case cases[] = {
        {"a decimal as its shortest exact text", "n", Value::Number(0.1), "n = 0.1"},
        {"a decimal with many digits", "n", Value::Number(1234567.0123456789), "n = 1234567.0123456789"},
        {"a large number", "n", Value::Number(1e20), "n = 100000000000000000000"},
        {"an integer past a double's 53 bits", "i", Value::Integer(9007199254740993), "i = 9007199254740993"},
        {"a timestamp to the millisecond", "d", Value::Date(EncodeDateTime(2024, 6, 30, 13, 45, 7.25)),
         "d = TIMESTAMP '2024-06-30 13:45:07.25'"},
        {"a date", "d", Value::Date(EncodeDateTime(1899, 12, 30)), "d = TIMESTAMP '1899-12-30'"},
        {"text with accents", "s", Value::Text("São João – ação"), "s = 'São João – ação'"},
        {"empty text", "s", Value::Text(""), "s = ''"},
        {"NULL", "s", Value::Null(), "s IS NULL"},
        {"NULL into a number", "n", Value::Null(), "n IS NULL"},
        {"bytes", "b", Value::Bytes(data::Blob{{0, 1, 255}}), "b = '\\x0001ff'::bytea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Exec("DELETE FROM t");
        EXPECT_EQ(Exec(std::string("INSERT INTO t (") + c.column + ") VALUES (:v)", {c.bound}), 1);
        EXPECT_EQ(Scalar(std::string("SELECT count(*) FROM t WHERE ") + c.check).AsInteger(), 1);
        EXPECT_EQ(Scalar(std::string("SELECT ") + c.column + " FROM t"), c.bound);
    }
}

TEST_F(OdbcFixture, AMarkerWrittenTwiceIsOneParameterAndACastStaysACast) {
    auto statement = session->Prepare("SELECT :a::integer + :B + :a");
    ASSERT_EQ(statement->ParameterCount(), 2);
    EXPECT_EQ(statement->ParameterName(0), "a");
    statement->Bind(0, Value::Integer(10));
    statement->Bind(1, Value::Integer(1));
    ASSERT_TRUE(statement->Step());
    Value sum;
    statement->ReadColumn(0, sum);
    EXPECT_EQ(sum, Value::Integer(21));
}

TEST_F(OdbcFixture, ColumnsAreTypedAndNamedAsTheDriverDescribesThem) {
    Exec(
        "CREATE TABLE typed (inteiro integer, codigo numeric(10,0), preco numeric(15,2), taxa double precision,"
        " dia date, momento timestamp, nome varchar(20), obs text, foto bytea)");
    struct Case {
        const char* name;
        FieldType type;
    };
    const Case cases[] = {
        {"inteiro", FieldType::Integer}, {"codigo", FieldType::Integer}, {"preco", FieldType::Number},
        {"taxa", FieldType::Number},     {"dia", FieldType::DateTime},   {"momento", FieldType::DateTime},
        {"nome", FieldType::Text},       {"obs", FieldType::Text},       {"foto", FieldType::Blob}};
    auto statement = session->Prepare("SELECT * FROM typed");
    ASSERT_EQ(statement->ColumnCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < statement->ColumnCount(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const data::ColumnInfo info = statement->Column(i);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.type, c.type) << data::FieldTypeName(info.type);
    }
    // A computed column keeps the name the statement gives it.
    auto computed = session->Prepare("SELECT 1 AS \"Total Geral\"");
    EXPECT_EQ(computed->Column(0).name, "Total Geral");
}

TEST_F(OdbcFixture, AResultOfManyBatchesIsReadThroughAServerCursorWithFlatMemory) {
    struct Case {
        const char* why;
        std::string extra;  // added to the connection string
        bool cursor;        // a server cursor holds the result
    };
    const Case cases[] = {
        {"as the engine connects: the driver declares a cursor and fetches from it", "", true},
        {"told otherwise, the driver reads the whole result first", "UseDeclareFetch=0", false},
    };
    constexpr int kRows = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto reader = Open(Parameters(c.extra));
        auto statement = reader->Prepare("SELECT g, g * 0.01 FROM generate_series(1, " + std::to_string(kRows) + ") g");
        auto* odbc = dynamic_cast<data::OdbcStatement*>(statement.get());
        ASSERT_NE(odbc, nullptr);
        int rows = 0;
        std::size_t mostHeld = 0;
        long long sum = 0;
        long long cursors = -1;
        std::vector<Value> row(2);
        while (statement->Step()) {
            statement->ReadRow(row);
            sum += row[0].AsInteger();
            ++rows;
            mostHeld = std::max(mostHeld, odbc->BufferedRows());
            // The session's cursors that hold this result (the pattern split, so
            // that the looking statement's own cursor does not match it).
            if (rows == 1)
                cursors = Scalar(*reader,
                                 "SELECT count(*) FROM pg_catalog.pg_cursors"
                                 " WHERE statement LIKE '%g ' || '* 0.01 FROM generate_series%'")
                              .AsInteger();
        }
        EXPECT_EQ(rows, kRows);
        EXPECT_EQ(sum, static_cast<long long>(kRows) * (kRows + 1) / 2);
        EXPECT_EQ(row[1], Value::Integer(100)) << "the last row's exact decimal";
        EXPECT_LE(mostHeld, data::OdbcStatement::kBatchRows);
        EXPECT_GT(mostHeld, 1u) << "rows come a batch at a time";
        EXPECT_EQ(cursors > 0, c.cursor) << cursors << " cursors";
    }
}

TEST_F(OdbcFixture, ValuesLongerThanABatchSlotAreReadWholeWhereverTheyStand) {
    // Every 97th row holds a text and a number past their slots in the batch's arrays.
    const auto rows = Rows(
        "SELECT g, CASE WHEN g % 97 = 0 THEN repeat('ç', 3000 + g) ELSE 'curto' END,"
        " CASE WHEN g % 97 = 0 THEN ('1' || repeat('0', 80) || '.5')::numeric ELSE g END"
        " FROM generate_series(1, 1000) g ORDER BY 1");
    ASSERT_EQ(rows.size(), 1000u);
    for (const auto& row : rows) {
        const std::int64_t g = row[0].AsInteger();
        SCOPED_TRACE(g);
        if (g % 97 == 0) {
            EXPECT_EQ(row[1].AsText(), [&] {
                std::string s;
                for (std::int64_t i = 0; i < 3000 + g; ++i) s += "ç";
                return s;
            }());
            EXPECT_EQ(row[2], Value::Number(1e80));
        } else {
            EXPECT_EQ(row[1], Value::Text("curto"));
            EXPECT_EQ(row[2], Value::Integer(g));
        }
    }
}

TEST_F(OdbcFixture, CommitKeepsAndRollbackUndoes) {
    Exec("CREATE TABLE t (id integer)");
    auto other = OpenThroughLibpq();
    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(Scalar(*other, "SELECT count(*) FROM t").AsInteger(), 0) << "not committed yet";
    session->Rollback();
    EXPECT_EQ(Scalar("SELECT count(*) FROM t").AsInteger(), 0);
    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (2)");
    session->Commit();
    EXPECT_EQ(Scalar(*other, "SELECT count(*) FROM t WHERE id = 2").AsInteger(), 1);
    // Outside a transaction each statement commits by itself.
    Exec("INSERT INTO t VALUES (3)");
    EXPECT_EQ(Scalar(*other, "SELECT count(*) FROM t WHERE id = 3").AsInteger(), 1);
}

TEST_F(OdbcFixture, AForwardReadOutlivesTheWritesAndCommitsMadeWhileItIsOpen) {
    Exec("CREATE TABLE t (id integer)");
    auto libpq = OpenThroughLibpq();
    auto read = session->Prepare("SELECT g FROM generate_series(1, 3000) g");
    int rows = 0;
    std::vector<Value> row(1);
    while (read->Step()) {
        read->ReadRow(row);
        EXPECT_EQ(row[0], Value::Integer(++rows));
        if (rows == 10) {
            // Outside a transaction a write commits by itself, the read open or not.
            Exec("INSERT INTO t VALUES (1)");
            EXPECT_EQ(Scalar(*libpq, "SELECT count(*) FROM t").AsInteger(), 1);
        }
        if (rows == 1500) {
            session->BeginTransaction();
            Exec("INSERT INTO t VALUES (2)");
            session->Commit();
            EXPECT_EQ(Scalar(*libpq, "SELECT count(*) FROM t").AsInteger(), 2);
        }
    }
    EXPECT_EQ(rows, 3000);
}

TEST_F(OdbcFixture, ARefusedStatementInsideATransactionIsUndoneAlone) {
    struct Case {
        const char* why;
        std::string extra;  // added to the connection string
    };
    const Case cases[] = {
        {"as the engine connects", ""},
        {"the driver told to undo nothing itself: the session's savepoints do", "Protocol=7.4-0"},
    };
    Exec("CREATE TABLE t (id integer PRIMARY KEY)");
    auto libpq = OpenThroughLibpq();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Exec("DELETE FROM t");
        auto writer = Open(Parameters(c.extra));
        writer->BeginTransaction();
        Exec(*writer, "INSERT INTO t VALUES (1)");
        const data::OdbcError refused = OdbcFailureOf([&] { Exec(*writer, "INSERT INTO t VALUES (1)"); });
        EXPECT_EQ(refused.Code(), 1) << refused.what();
        // A read that fails past its first batch, on a later fetch.
        const data::OdbcError failedRead =
            OdbcFailureOf([&] { Rows(*writer, "SELECT 1 / (g - 1500) FROM generate_series(1, 3000) g"); });
        EXPECT_EQ(failedRead.Code(), 1476) << failedRead.what();
        EXPECT_EQ(Exec(*writer, "INSERT INTO t VALUES (2)"), 1) << "the transaction goes on";
        writer->Commit();
        const auto rows = Rows(*libpq, "SELECT id FROM t ORDER BY id");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0], Value::Integer(1));
        EXPECT_EQ(rows[1][0], Value::Integer(2));
    }
}

TEST_F(OdbcFixture, ErrorsCarryTheirSqlStateNativeCodeAndOracleNumber) {
    Exec("CREATE TABLE t (id integer PRIMARY KEY)");
    Exec("INSERT INTO t VALUES (1)");
    struct Case {
        const char* statement;
        int oracleCode;
        const char* sqlState;
        const char* words;
    };
    const Case cases[] = {
        {"SELECT * FROM nao_existe", 942, "42P01", "ORA-00942: table or view does not exist: relation \"nao_existe\""},
        {"INSERT INTO t VALUES (1)", 1, "23505", "ORA-00001: unique constraint violated"},
        {"SELECT 1 / 0", 1476, "22012", "ORA-01476: divisor is equal to zero"},
        {"SELEC 1", 0, "42601", "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const data::OdbcError error = OdbcFailureOf([&] { Rows(c.statement); });
        const std::string text = error.what();
        EXPECT_EQ(error.Code(), c.oracleCode) << text;
        EXPECT_EQ(error.SqlState(), c.sqlState) << text;
        EXPECT_NE(error.NativeCode(), 0) << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
        EXPECT_NE(text.find("(SQLSTATE " + std::string(c.sqlState) + ", código nativo " +
                            std::to_string(error.NativeCode()) + ")"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
        EXPECT_FALSE(session->Lost());
    }
}

TEST_F(OdbcFixture, BadConnectionInputIsToldClearlyWithoutThePassword) {
    const std::string password = "S3nha;{secreta}";
    cluster.Execute(database, "CREATE ROLE odbc_leitor LOGIN PASSWORD 'S3nha;{secreta}'");
    const std::string socket = cluster.SocketDirectory().string();
    struct Case {
        const char* why;
        std::string source;
        std::string user;
        std::vector<std::string> told;  // each in the message
        int code = 0;
    };
    const Case cases[] = {
        {"an unknown driver",
         "DRIVER={Driver Inexistente};Servername=" + socket,
         "odbc_leitor",
         {"Driver Inexistente", "odbcinst.ini"}},
        {"an unknown data source name", "FonteInexistente", "odbc_leitor", {"FonteInexistente", "IM002", "odbc.ini"}},
        {"a wrong password", SourceText(), "odbc_leitor", {"ORA-01017", "odbc_leitor"}, 1017},
        {"a stray ';' in a value",
         SourceText() + ";Servername=a;b",
         "odbc_leitor",
         {"Texto de conexão ODBC inválido", "a parte", "'b'", "não tem '='", "entre chaves"}},
        {"a brace left open",
         "DRIVER={PostgreSQL Unicode;Servername=" + socket,
         "odbc_leitor",
         {"Texto de conexão ODBC inválido", "DRIVER", "não se fecha"}},
        {"a brace inside an unbraced value",
         SourceText() + ";Servername=a}b",
         "odbc_leitor",
         {"Texto de conexão ODBC inválido", "chaves fora do lugar"}},
        {"a password inside the text",
         SourceText() + ";PWD=" + data::OdbcConnectionText::Braced(password),
         "odbc_leitor",
         {"PWD=***", "Password"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        data::ParameterList parameters;
        parameters.Set("Database", c.source);
        parameters.Set("User_Name", c.user);
        parameters.Set("Password", c.why == std::string("a wrong password") ? "errada" + password : password);
        std::string message;
        int code = -1;
        try {
            engine.Open(parameters);
        } catch (const data::EngineError& error) {
            message = error.what();
            code = error.Code();
        } catch (const data::DataError& error) {
            message = error.what();
            code = 0;
        }
        ASSERT_FALSE(message.empty()) << "opened";
        for (const auto& words : c.told)
            EXPECT_NE(message.find(words), std::string::npos) << words << " in: " << message;
        EXPECT_EQ(code, c.code) << message;
        EXPECT_EQ(message.find("secreta"), std::string::npos) << "the password shown: " << message;
    }
    // The right password opens the session.
    data::ParameterList right;
    right.Set("Database", SourceText());
    right.Set("User_Name", "odbc_leitor");
    right.Set("Password", password);
    EXPECT_EQ(Scalar(*engine.Open(right), "SELECT current_user"), Value::Text("odbc_leitor"));
}

TEST_F(OdbcFixture, ADataSourceNameOfOdbcIniOpensTheSessionWithThePasswordApart) {
    cluster.Execute(database, "CREATE ROLE odbc_dsn LOGIN PASSWORD 'S3nha da fonte'");
    // The user's odbc.ini, as unixODBC finds it through ODBCINI.
    const testsupport::TempDir folder;
    std::ofstream(folder.File("odbc.ini"))
        << "[ErpTeste]\nDriver=PostgreSQL Unicode\nServername=" << cluster.SocketDirectory().string()
        << "\nPort=" << testsupport::PgCluster::kPort << "\nDatabase=" << database << "\n";
    const char* before = std::getenv("ODBCINI");
    const std::string kept = before ? before : "";
    ::setenv("ODBCINI", folder.File("odbc.ini").c_str(), 1);
    data::ParameterList parameters;
    parameters.Set("Database", "ErpTeste");
    parameters.Set("User_Name", "odbc_dsn");
    parameters.Set("Password", "S3nha da fonte");
    std::string user;
    try {
        user = Scalar(*engine.Open(parameters), "SELECT current_user").AsText();
    } catch (const std::exception& error) {
        user = error.what();
    }
    if (before)
        ::setenv("ODBCINI", kept.c_str(), 1);
    else
        ::unsetenv("ODBCINI");
    EXPECT_EQ(user, "odbc_dsn");
}

TEST_F(OdbcFixture, ALockHeldByAnotherSessionIsWaitedForTheModulesWaitOnly) {
    EXPECT_EQ(Scalar("SHOW lock_timeout"), Value::Text("30s"));
    Exec("CREATE TABLE busy (id integer)");
    auto holder = OpenThroughLibpq();
    holder->BeginTransaction();
    Rows(*holder, "LOCK TABLE busy IN ACCESS EXCLUSIVE MODE");
    const data::OdbcError error = OdbcFailureOf([&] { Rows("SELECT count(*) FROM busy"); });
    holder->Rollback();
    EXPECT_EQ(error.Code(), 54) << error.what();
    EXPECT_NE(std::string(error.what()).find("ORA-00054"), std::string::npos) << error.what();
}

TEST_F(OdbcFixture, ASessionWhoseServerProcessEndedIsLost) {
    const long long pid = Scalar("SELECT pg_backend_pid()").AsInteger();
    auto other = OpenThroughLibpq();
    Rows(*other, "SELECT pg_terminate_backend(" + std::to_string(pid) + ")");
    EXPECT_FALSE(session->Lost());
    const data::OdbcError error = OdbcFailureOf([&] { Rows("SELECT 1"); });
    EXPECT_EQ(error.Code(), 3113) << error.what();
    EXPECT_TRUE(session->Lost());
}

TEST_F(OdbcFixture, ALogonToAServerThatDoesNotAnswerGivesUpWithinTheLoginTimeout) {
    // The postmaster stopped (SIGSTOP): the socket takes the connection, nothing answers.
    const pid_t postmaster = cluster.PostmasterPid();
    ASSERT_EQ(::kill(postmaster, SIGSTOP), 0);
    auto failure = std::async(std::launch::async, [&]() -> std::string {
        try {
            Open(Parameters());
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(opened)";
    });
    // Past the login timeout and as much again the server is let go, so the test ends either way.
    const bool gaveUp =
        failure.wait_for(std::chrono::seconds(2 * data::OdbcEngine::kLoginTimeoutSeconds)) == std::future_status::ready;
    ::kill(postmaster, SIGCONT);
    const std::string message = failure.get();
    EXPECT_TRUE(gaveUp) << "the logon waited past the login timeout: " << message;
    EXPECT_NE(message.find("Não foi possível conectar à fonte de dados ODBC"), std::string::npos) << message;
    EXPECT_EQ(Scalar("SELECT 1"), Value::Integer(1)) << "the server answers again";
}

TEST_F(OdbcFixture, DataSetsReadWholeOrForwardAndPostEdits) {
    Exec("CREATE TABLE produto (id integer PRIMARY KEY, nome varchar(30) NOT NULL, preco numeric(15,2))");
    Exec("INSERT INTO produto SELECT g, 'produto ' || g, g * 1.5 FROM generate_series(1, 3) g");
    data::Connection connection(std::make_shared<data::OdbcEngine>());
    const data::ParameterList parameters = Parameters();
    for (const auto& line : parameters.Lines()) connection.Params().Set(line.name, line.value);

    data::Query editable(connection, "Q_Produto");
    editable.SetSQLText("SELECT id, nome, preco FROM produto WHERE id >= :desde ORDER BY id");
    editable.ParamByName("desde").SetNumber(2);
    editable.Options().keyFields = "id";
    editable.Open();
    EXPECT_EQ(editable.RecordCount(), 2);
    EXPECT_TRUE(editable.FieldByName("nome").Required()) << "the driver tells the column's table and NOT NULL";
    editable.Edit();
    editable.FieldByName("preco").SetValue(Value::Number(9.99));
    editable.Post();
    editable.Close();
    EXPECT_EQ(Scalar("SELECT preco FROM produto WHERE id = 2"), Value::Number(9.99));

    data::Query forward(connection, "Q_Leitura");
    forward.SetUnidirectional(true);
    forward.SetSQLText("SELECT id FROM produto ORDER BY id");
    forward.Open();
    std::vector<std::int64_t> ids;
    for (; !forward.Eof(); forward.Next()) ids.push_back(forward.FieldByName("id").AsInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
}
