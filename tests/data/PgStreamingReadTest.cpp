// A forward read hands out its rows as the server produces them: nothing is
// worked out whole and stored before the first fetch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataError.h"
#include "PgFixture.h"

using data::Value;

namespace {

// Rows 1 to 10,000, the 5,000th of which divides by zero.
constexpr const char* kFailsAtRow5000 = "SELECT g, 1 / (g - 5000) AS q FROM generate_series(1, 10000) g";

struct ReadCase {
    const char* name;
    bool insideCallersTransaction;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class PgStreamingRead : public PgFixture, public ::testing::WithParamInterface<ReadCase> {};

}  // namespace

// Worked out whole before the first fetch, the read would fail before giving
// any row; produced as fetched, it gives the four batches before the bad row.
TEST_P(PgStreamingRead, FirstRowsArriveBeforeALaterRowFails) {
    if (GetParam().insideCallersTransaction) session->BeginTransaction();
    auto statement = session->Prepare(kFailsAtRow5000);
    std::int64_t rows = 0;
    std::string failure;
    try {
        while (statement->Step()) ++rows;
    } catch (const data::EngineError& error) {
        failure = error.what();
    }
    EXPECT_EQ(rows, 4000);
    EXPECT_NE(failure.find("ORA-01476"), std::string::npos) << failure;
    statement.reset();
    if (GetParam().insideCallersTransaction) session->Commit();
    // The read left no transaction of its own open: a write commits at once.
    Exec("CREATE TABLE depois (id integer)");
    Exec("INSERT INTO depois VALUES (1)");
    auto other = Open(Parameters());
    EXPECT_EQ(Rows(*other, "SELECT count(*) FROM depois"), (std::vector<std::vector<Value>>{{Value::Integer(1)}}));
}

// A result far past work_mem: a cursor worked out whole would spill it into
// the server's temporary files before the first row.
TEST_P(PgStreamingRead, NoTemporaryFileHoldsTheResult) {
    Exec("CREATE TABLE linha (id integer, texto text)");
    Exec("INSERT INTO linha SELECT g, repeat('x', 100) FROM generate_series(1, 200000) g");
    Exec("SET work_mem TO '64kB'");
    if (GetParam().insideCallersTransaction) session->BeginTransaction();
    auto statement = session->Prepare("SELECT id, texto FROM linha");
    ASSERT_TRUE(statement->Step());
    auto observer = Open(Parameters());
    EXPECT_EQ(Rows(*observer, "SELECT count(*) FROM pg_catalog.pg_ls_tmpdir()"),
              (std::vector<std::vector<Value>>{{Value::Integer(0)}}));
    std::int64_t rows = 1;
    while (statement->Step()) ++rows;
    EXPECT_EQ(rows, 200000);
    if (GetParam().insideCallersTransaction) session->Commit();
}

// Anything but a read commits by itself while a read is under way, a
// transaction begun meanwhile is the caller's own, and the read goes on to
// its end (across the caller's commit too).
TEST_P(PgStreamingRead, WriteDuringTheReadCommitsAtOnceAndTheReadGoesOn) {
    Exec("CREATE TABLE t (id integer)");
    Exec("INSERT INTO t SELECT generate_series(1, 2500)");
    if (GetParam().insideCallersTransaction) session->BeginTransaction();
    auto statement = session->Prepare("SELECT id FROM t ORDER BY id");
    std::int64_t rows = 0, sum = 0;
    std::vector<Value> row(1);
    while (rows < 10 && statement->Step()) {
        statement->ReadRow(row);
        ++rows;
        sum += row[0].AsInteger();
    }
    Exec("INSERT INTO t VALUES (0)");
    if (GetParam().insideCallersTransaction) session->Commit();
    auto other = Open(Parameters());
    EXPECT_EQ(Rows(*other, "SELECT count(*) FROM t WHERE id = 0"),
              (std::vector<std::vector<Value>>{{Value::Integer(1)}}));
    // A transaction begun during the read is the caller's own, undone alone.
    session->BeginTransaction();
    Exec("INSERT INTO t VALUES (0)");
    session->Rollback();
    EXPECT_EQ(Scalar("SELECT count(*) FROM t WHERE id = 0"), Value::Integer(1));
    while (statement->Step()) {
        statement->ReadRow(row);
        ++rows;
        sum += row[0].AsInteger();
    }
    EXPECT_EQ(rows, 2500);
    EXPECT_EQ(sum, 2500 * 2501 / 2);
}

INSTANTIATE_TEST_SUITE_P(Reads, PgStreamingRead,
                         ::testing::Values(ReadCase{"OutsideATransaction", false},
                                           ReadCase{"InsideTheCallersTransaction", true}),
                         [](const ::testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.name); });
