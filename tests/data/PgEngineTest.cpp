/*
 * Runs the PostgreSQL engine against a live server, from single values up to editable data sets.
 * Most tests prepare a statement, bind by zero-based index, step through the rows and read them,
 * then ask the server itself whether the effect is right. Step both executes and advances: it
 * returns false at once for a statement without rows, and AffectedRows is read after that. The
 * later tests turn to transactions, where a refused statement, a commit or a rollback meets work
 * still under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Connection.h"
#include "DataError.h"
#include "PgFixture.h"
#include "PgStatement.h"
#include "Query.h"

using data::EncodeDateTime;
using data::FieldType;
using data::Value;

namespace {

// Repeats a 19-byte piece until the text reaches 1 MiB, so it ends a little above, at 1048591
// bytes. The accented letters take two bytes each, which makes byte count and character count
// differ; the case that uses it therefore checks octet_length.
std::string LargeText() {
    std::string text;
    while (text.size() < 1 << 20) text += "ação e reação; ";
    return text;
}

}  // namespace

// Sends a value as a parameter, tests it on the server with the case's own condition, then reads
// it back. The condition in the middle matters: errors in writing and in reading that cancel out
// would otherwise pass unnoticed.
TEST_F(PgFixture, ValuesRoundTripByType) {
    struct Case {
        const char* why;
        const char* column;  // the column's declared type
        // Bound and expected differ where a double cannot hold the value: the 38-digit numbers go
        // in as text, so the server stores them exactly, and come back as the nearest double.
        Value bound;
        Value expected;
        FieldType type;
        // Holds on the server for the stored row: the value arrived exact.
        std::string check;
    };
    const std::string large = LargeText();
    // The type read depends on the declared column as well as the value: numeric(10) gives
    // Integer, numeric(38) gives Number. In the UTF-8 case the length 13 counts characters, with
    // the emoji as one, so text stored as separate bytes would fail.
    const Case cases[] = {
        {"38 digits, whole", "numeric(38)", Value::Text("12345678901234567890123456789012345678"),
         Value::Number(12345678901234567890123456789012345678.0), FieldType::Number,
         "v = 12345678901234567890123456789012345678"},
        {"38 digits, fraction", "numeric(38,37)", Value::Text("1.2345678901234567890123456789012345678"),
         Value::Number(1.2345678901234567890123456789012345678), FieldType::Number,
         "v = 1.2345678901234567890123456789012345678"},
        {"a double as its exact decimal", "numeric", Value::Number(0.29), Value::Number(0.29), FieldType::Number,
         "v = 0.29"},
        {"negative decimal", "numeric(15,4)", Value::Number(-1234.5678), Value::Number(-1234.5678), FieldType::Number,
         "v = -1234.5678"},
        {"zero", "numeric(10)", Value::Integer(0), Value::Integer(0), FieldType::Integer, "v = 0"},
        {"largest bigint", "bigint", Value::Integer(9223372036854775807LL), Value::Integer(9223372036854775807LL),
         FieldType::Integer, "v = 9223372036854775807"},
        {"smallest integer", "integer", Value::Integer(-2147483648LL), Value::Integer(-2147483648LL),
         FieldType::Integer, "v = -2147483648"},
        {"UTF-8 text", "varchar(40)", Value::Text("ação ÇÃO 日本 😀"), Value::Text("ação ÇÃO 日本 😀"), FieldType::Text,
         "char_length(v) = 13"},
        {"empty text stays text", "varchar(10)", Value::Text(""), Value::Text(""), FieldType::Text, "v = ''"},
        {"date with time of day", "timestamp", Value::Date(EncodeDateTime(2024, 2, 29, 13, 45, 30)),
         Value::Date(EncodeDateTime(2024, 2, 29, 13, 45, 30)), FieldType::DateTime, "v = '2024-02-29 13:45:30'"},
        {"milliseconds", "timestamp", Value::Date(EncodeDateTime(2024, 1, 2, 3, 4, 5.25)),
         Value::Date(EncodeDateTime(2024, 1, 2, 3, 4, 5.25)), FieldType::DateTime, "v = '2024-01-02 03:04:05.25'"},
        {"date column", "date", Value::Date(EncodeDateTime(2023, 12, 31)), Value::Date(EncodeDateTime(2023, 12, 31)),
         FieldType::DateTime, "v = '2023-12-31'"},
        {"before 1900, before the day count's zero", "timestamp", Value::Date(EncodeDateTime(1850, 7, 14, 6, 30, 0)),
         Value::Date(EncodeDateTime(1850, 7, 14, 6, 30, 0)), FieldType::DateTime, "v = '1850-07-14 06:30:00'"},
        {"year 9999", "timestamp", Value::Date(EncodeDateTime(9999, 12, 31, 23, 59, 59)),
         Value::Date(EncodeDateTime(9999, 12, 31, 23, 59, 59)), FieldType::DateTime, "v = '9999-12-31 23:59:59'"},
        {"blob with NUL bytes", "bytea", Value::Bytes(data::Blob{{0, 1, 0, 255, 'a', 0}}),
         Value::Bytes(data::Blob{{0, 1, 0, 255, 'a', 0}}), FieldType::Blob, "v = '\\x000100ff6100'::bytea"},
        {"large text", "text", Value::Text(large), Value::Text(large), FieldType::Text,
         "octet_length(v) = " + std::to_string(large.size())},
        {"NULL number", "numeric(15,2)", Value::Null(), Value::Null(), FieldType::Number, "v IS NULL"},
        {"NULL integer", "bigint", Value::Null(), Value::Null(), FieldType::Integer, "v IS NULL"},
        {"NULL text", "varchar(10)", Value::Null(), Value::Null(), FieldType::Text, "v IS NULL"},
        {"NULL date-time", "timestamp", Value::Null(), Value::Null(), FieldType::DateTime, "v IS NULL"},
        {"NULL blob", "bytea", Value::Null(), Value::Null(), FieldType::Blob, "v IS NULL"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new table per case, t1, t2 and so on, because the column type differs from case to
        // case.
        const std::string table = "t" + std::to_string(++n);
        Exec("CREATE TABLE " + table + " (v " + c.column + ")");
        EXPECT_EQ(Exec("INSERT INTO " + table + " (v) VALUES (:v)", {c.bound}), 1);
        // The count is 1 when the stored row meets the condition and 0 when the value changed on
        // the way in.
        EXPECT_EQ(Scalar("SELECT count(*) FROM " + table + " WHERE " + c.check), Value::Integer(1));
        auto statement = session->Prepare("SELECT v FROM " + table);
        ASSERT_TRUE(statement->Step());
        Value read;
        statement->ReadColumn(0, read);
        EXPECT_EQ(read, c.expected) << read.Describe();
        // This holds for the NULL cases too, so the type must come from the column and not from
        // the value read.
        EXPECT_EQ(statement->Column(0).type, c.type);
        EXPECT_FALSE(statement->Step());
    }
}

// A bare select list gives the server no column to infer a parameter's type from, and PostgreSQL
// would settle on text. The types must therefore come from the bound values.
TEST_F(PgFixture, ParametersWithoutContextKeepTheirTypes) {
    const double date = EncodeDateTime(1999, 12, 31, 23, 59, 58);
    auto statement = session->Prepare("SELECT :i AS i, :n AS n, :d AS d, :b AS b, :t AS t");
    statement->Bind(0, Value::Integer(7));
    statement->Bind(1, Value::Number(2.5));
    statement->Bind(2, Value::Date(date));
    statement->Bind(3, Value::Bytes(data::Blob{{1, 2}}));
    statement->Bind(4, Value::Text("x"));
    ASSERT_TRUE(statement->Step());
    std::vector<Value> row(5);
    statement->ReadRow(row);
    EXPECT_EQ(row, (std::vector<Value>{Value::Integer(7), Value::Number(2.5), Value::Date(date),
                                       Value::Bytes(data::Blob{{1, 2}}), Value::Text("x")}));
    EXPECT_EQ(statement->Column(0).type, FieldType::Integer);
    EXPECT_EQ(statement->Column(2).type, FieldType::DateTime);
    EXPECT_EQ(statement->Column(3).type, FieldType::Blob);
}

// Names match without regard to case, so :valor and :VALOR share index 0 and the second parameter
// is :outro. The single bound 5 gives 5 + 1 = 6 and 5 * 2 = 10.
TEST_F(PgFixture, NamedParameterUsedTwiceIsBoundOnce) {
    auto statement = session->Prepare("SELECT :valor + 1, :VALOR * 2, :outro");
    ASSERT_EQ(statement->ParameterCount(), 2);
    EXPECT_EQ(statement->ParameterName(0), "valor");
    EXPECT_EQ(statement->ParameterName(1), "outro");
    statement->Bind(0, Value::Integer(5));
    statement->Bind(1, Value::Text("o"));
    ASSERT_TRUE(statement->Step());
    std::vector<Value> row(3);
    statement->ReadRow(row);
    EXPECT_EQ(row, (std::vector<Value>{Value::Integer(6), Value::Integer(10), Value::Text("o")}));
}

// A number in a marker is just a name: :2 appears first and so gets index 0. Markers inside the
// literal, the quoted identifier and both kinds of comment are left alone; the doubled quote
// before :2 does not end the literal.
TEST_F(PgFixture, NumberedParametersAndMarkersInsideLiteralsAndComments) {
    auto statement = session->Prepare(
        "SELECT :2 || '-' || :1 AS ordem, ':1 e '':2' AS literal, \"a:1\" FROM (SELECT 'q' AS \"a:1\") s"
        " -- :3 num comentário\n /* :4 noutro */");
    ASSERT_EQ(statement->ParameterCount(), 2);
    EXPECT_EQ(statement->ParameterName(0), "2");
    EXPECT_EQ(statement->ParameterName(1), "1");
    // Index 0 belongs to :2, which stands left of the dash, so the result reads
    // "segundo-primeiro".
    statement->Bind(0, Value::Text("segundo"));
    statement->Bind(1, Value::Text("primeiro"));
    ASSERT_TRUE(statement->Step());
    std::vector<Value> row(3);
    statement->ReadRow(row);
    EXPECT_EQ(row, (std::vector<Value>{Value::Text("segundo-primeiro"), Value::Text(":1 e ':2"), Value::Text("q")}));
}

// Runs one prepared INSERT three times, with Reset between the runs. The second run binds NULL
// where the others bind text, so a value left over from the run before would show in row 2.
TEST_F(PgFixture, StatementRunsAgainWithNewBindings) {
    Exec("CREATE TABLE t (id integer, nome varchar(10))");
    auto insert = session->Prepare("INSERT INTO t VALUES (:id, :nome)");
    for (int id = 1; id <= 3; ++id) {
        insert->Bind(0, Value::Integer(id));
        insert->Bind(1, id == 2 ? Value::Null() : Value::Text("n" + std::to_string(id)));
        // False here means that there are no rows to read, not that the insert failed; a failure
        // would throw.
        EXPECT_FALSE(insert->Step());
        EXPECT_EQ(insert->AffectedRows(), 1);
        insert->Reset();
    }
    EXPECT_EQ(Rows("SELECT id, nome FROM t ORDER BY id"),
              (std::vector<std::vector<Value>>{{Value::Integer(1), Value::Text("n1")},
                                               {Value::Integer(2), Value::Null()},
                                               {Value::Integer(3), Value::Text("n3")}}));
    // Of the ids 1 to 3, two meet the condition, and that is the count returned.
    EXPECT_EQ(Exec("UPDATE t SET nome = 'x' WHERE id >= :1", {Value::Integer(2)}), 2);
}

// Keeping a statement prepared pays off when it runs again, so the first run leaves nothing on the
// server, the second leaves one entry and the third reuses it.
TEST_F(PgFixture, StatementStaysPreparedFromItsSecondRunUntilItGoes) {
    Exec("CREATE TABLE t (id integer)");
    // The view lists the statements prepared in the current session, so the query must go through
    // the same session as the insert. It is run once per call and so does not count itself.
    const auto prepared = [&] { return Scalar("SELECT count(*) FROM pg_catalog.pg_prepared_statements"); };
    {
        auto insert = session->Prepare("INSERT INTO t VALUES (:id)");
        insert->Bind(0, Value::Integer(1));
        EXPECT_FALSE(insert->Step());
        EXPECT_EQ(prepared(), Value::Integer(0)) << "a statement run once is not kept";
        insert->Reset();
        insert->Bind(0, Value::Integer(2));
        EXPECT_FALSE(insert->Step());
        EXPECT_EQ(prepared(), Value::Integer(1));
        insert->Reset();
        insert->Bind(0, Value::Integer(3));
        EXPECT_FALSE(insert->Step());
        EXPECT_EQ(prepared(), Value::Integer(1)) << "the same types reuse it";
    }
    // The inner block has ended and destroyed the statement, which must also have released its
    // entry on the server.
    EXPECT_EQ(prepared(), Value::Integer(0)) << "the server forgets it with the statement";
    // 1 + 2 + 3 = 6 shows that the runs before and after the switch to a prepared statement each
    // inserted their own value.
    EXPECT_EQ(Scalar("SELECT sum(id) FROM t"), Value::Integer(6));
}

TEST_F(PgFixture, ColumnsKnowTheirOriginAndAreKnownBeforeTheFirstRow) {
    Exec("CREATE TABLE cliente (id integer NOT NULL, nome varchar(30), obs text, foto bytea)");
    auto statement = session->Prepare("SELECT id, nome, obs, foto, id + 1 AS proximo FROM cliente");
    ASSERT_EQ(statement->ColumnCount(), 5);  // described before any row is read
    // Describing the columns must not leave a prepared statement behind on the server.
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_catalog.pg_prepared_statements"), Value::Integer(0));
    const auto id = statement->Column(0);
    EXPECT_EQ(id.name, "id");
    // The origin carries the schema even though the query names the table without it.
    EXPECT_EQ(id.originTable, "public.cliente");
    EXPECT_EQ(id.originColumn, "id");
    EXPECT_TRUE(id.notNull);
    EXPECT_FALSE(statement->Column(1).notNull);
    // A varchar with a length is not a large object, while text and bytea are.
    EXPECT_FALSE(statement->Column(1).largeObject);
    EXPECT_TRUE(statement->Column(2).largeObject);
    EXPECT_TRUE(statement->Column(3).largeObject);
    // id + 1 is computed, so it has no table to point back to.
    EXPECT_TRUE(statement->Column(4).originTable.empty());
    EXPECT_FALSE(statement->Step());
}

// A second session looks on from outside. It must see 0 rows while the insert is uncommitted, and
// the row with id 2 after the commit.
TEST_F(PgFixture, RollbackUndoesAndCommitKeeps) {
    Exec("CREATE TABLE t (id integer)");
    auto other = Open(Parameters());
    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (1)");
    EXPECT_EQ(Rows(*other, "SELECT count(*) FROM t"), (std::vector<std::vector<Value>>{{Value::Integer(0)}}));
    session->Rollback();
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), Value::Integer(0));

    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (2)");
    session->Commit();
    EXPECT_EQ(Rows(*other, "SELECT id FROM t"), (std::vector<std::vector<Value>>{{Value::Integer(2)}}));
}

// PostgreSQL by itself refuses further statements in a transaction once one has failed, until it
// is rolled back. The engine has to undo just the failed statement, or the insert of 2 would be
// refused and the 1 lost.
TEST_F(PgFixture, RefusedStatementLeavesTheTransactionGoing) {
    // As in Oracle: only the refused statement is undone.
    Exec("CREATE TABLE t (id integer PRIMARY KEY)");
    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (1)");
    EXPECT_THROW(Exec("INSERT INTO t VALUES (1)"), data::EngineError);
    // A failing query must be undone in the same way as a failing insert.
    EXPECT_THROW(Rows("SELECT 1 / 0"), data::EngineError);
    Exec("INSERT INTO t VALUES (2)");
    session->Commit();
    EXPECT_EQ(Rows("SELECT id FROM t ORDER BY id"),
              (std::vector<std::vector<Value>>{{Value::Integer(1)}, {Value::Integer(2)}}));
}

TEST_F(PgFixture, BeginInsideATransactionIsRefused) {
    session->BeginTransaction();
    EXPECT_THROW(session->BeginTransaction(), data::EngineError);
    // The refused second begin leaves the first transaction open, so there is still one to end.
    session->Rollback();
}

// Reads 200000 rows while watching how many the statement holds at once. The peak may not pass
// kBatchRows, so memory use does not grow with the size of the result.
TEST_F(PgFixture, ForwardOnlyReadKeepsOneBatchAtATime) {
    constexpr std::int64_t kRows = 200000;
    auto statement = session->Prepare("SELECT g, 'linha ' || g AS texto FROM generate_series(1, :n) g");
    // The buffer count is read through PgStatement, so the test first makes sure that this is what
    // Prepare returned.
    auto* pg = dynamic_cast<data::PgStatement*>(statement.get());
    ASSERT_NE(pg, nullptr);
    statement->Bind(0, Value::Integer(kRows));
    std::int64_t count = 0, sum = 0;
    std::size_t mostBuffered = 0;
    std::vector<Value> row(2);
    while (statement->Step()) {
        statement->ReadRow(row);
        ++count;
        sum += row[0].AsInteger();
        mostBuffered = std::max(mostBuffered, pg->BufferedRows());
        // Somewhere in the middle of the read, another statement runs on the same session. The
        // count and sum below would show if it lost or repeated rows.
        if (count == 12345) {
            // The session stays usable while the read is under way.
            EXPECT_EQ(Scalar("SELECT :x * 2", {Value::Integer(21)}), Value::Integer(42));
        }
    }
    // The last Step returned false without a ReadRow, so row still holds the final row.
    EXPECT_EQ(row[1], Value::Text("linha " + std::to_string(kRows)));
    EXPECT_EQ(count, kRows);
    // The sum of 1 to n is n(n + 1) / 2, here 20000100000, which is too large for 32 bits.
    EXPECT_EQ(sum, kRows * (kRows + 1) / 2);
    EXPECT_LE(mostBuffered, static_cast<std::size_t>(data::PgStatement::kBatchRows));
    // Reaching the end releases the last batch although the statement still exists.
    EXPECT_EQ(pg->BufferedRows(), 0u);
}

// In PostgreSQL an ordinary cursor ends with its transaction, so the engine must keep the
// remaining rows reachable across the commit.
TEST_F(PgFixture, ReadGoesOnAcrossACommit) {
    Exec("CREATE TABLE t (id integer)");
    Exec("INSERT INTO t SELECT generate_series(1, 2500)");
    session->BeginTransaction();
    auto statement = session->Prepare("SELECT id FROM t ORDER BY id");
    // The loop below tests count before it calls Step, so it stops after exactly 10 rows and does
    // not fetch an eleventh that would go uncounted.
    int count = 0;
    while (count < 10 && statement->Step()) ++count;
    // This row is added after the read began and must not turn up in it: the total stays 2500, not
    // 2501.
    Exec("INSERT INTO t VALUES (0)");
    session->Commit();
    while (statement->Step()) ++count;
    EXPECT_EQ(count, 2500);
}

// The statement outlives the transaction its cursor belonged to and is destroyed inside the next
// one. An error raised there by closing a cursor that is gone would make PostgreSQL refuse the
// rest of that transaction.
TEST_F(PgFixture, ReadUndoneByARollbackEndsWithoutHarmingTheNextTransaction) {
    Exec("CREATE TABLE t (id integer)");
    Exec("INSERT INTO t SELECT generate_series(1, 2500)");
    session->BeginTransaction();
    auto statement = session->Prepare("SELECT id FROM t");
    ASSERT_TRUE(statement->Step());
    session->Rollback();  // the cursor went with the transaction
    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (0)");
    statement.reset();  // closing the vanished cursor must not fail the transaction
    // This second insert is the real check: it would be refused if destroying the statement had
    // broken the transaction. Both rows must be there after the commit.
    Exec("INSERT INTO t VALUES (0)");
    session->Commit();
    EXPECT_EQ(Scalar("SELECT count(*) FROM t WHERE id = 0"), Value::Integer(2));
}

// Works one level up, through Connection and Query: first an editable data set that writes a
// change back, then a forward-only one on the same connection.
TEST_F(PgFixture, DataSetsReadWholeOrForwardAndPostEdits) {
    Exec("CREATE TABLE produto (id integer PRIMARY KEY, nome varchar(30) NOT NULL, preco numeric(15,2))");
    Exec("INSERT INTO produto SELECT g, 'produto ' || g, g * 1.5 FROM generate_series(1, 3) g");
    data::Connection connection(std::make_shared<data::PgEngine>());
    const data::ParameterList parameters = Parameters();
    for (const auto& line : parameters.Lines()) connection.Params().Set(line.name, line.value);

    data::Query editable(connection, "Q_Produto");
    editable.SetSQLText("SELECT id, nome, preco FROM produto WHERE id >= :desde ORDER BY id");
    // With desde at 2, the rows 2 and 3 remain, hence the record count of 2.
    editable.ParamByName("desde").SetNumber(2);
    editable.Options().keyFields = "id";
    editable.Open();
    EXPECT_EQ(editable.RecordCount(), 2);
    // The NOT NULL of the column reaches the field as Required.
    EXPECT_TRUE(editable.FieldByName("nome").Required());
    editable.Edit();
    editable.FieldByName("preco").SetValue(Value::Number(9.99));
    editable.Post();
    editable.Close();
    // Product 2 started at 2 * 1.5 = 3.00. The query goes through the fixture's session and not
    // the data set's connection, so it sees 9.99 only if Post has written and committed the
    // change.
    EXPECT_EQ(Scalar("SELECT preco FROM produto WHERE id = 2"), Value::Number(9.99));

    data::Query forward(connection, "Q_Leitura");
    // Set before Open, since it decides how the rows are going to be read.
    forward.SetUnidirectional(true);
    forward.SetSQLText("SELECT id FROM produto ORDER BY id");
    forward.Open();
    std::vector<std::int64_t> ids;
    for (; !forward.Eof(); forward.Next()) ids.push_back(forward.FieldByName("id").AsInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
}
