// Reads 1,000,000 rows of 20 columns once through the data set's forward-only
// mode and once through a plain sqlite3_step loop over the same statement, in
// the same run, and reports the time ratio (target: at most 1.3) and the peak
// memory of each.
//
//   bench_data_forward_read [ROWS]
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "Query.h"
#include "SqliteEngine.h"

namespace {

// Shared by both readers, so they differ only in how they fetch the rows.
const char* const kStatement = "select * from movimento";
constexpr int kColumns = 20;

void CreateDatabase(const std::string& file, long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string ddl = "create table movimento (";
    // The recursive query counts from 1 to `rows`, and a single insert turns each number into a
    // row. Its first term is unconditional, so a count below 1 still yields one row.
    std::string select = "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                         std::to_string(rows) + ") insert into movimento select ";
    for (int c = 0; c < kColumns; ++c) {
        const std::string sep = c ? ", " : "";
        const std::string name = "c" + std::to_string(c);
        // The four kinds repeat over the columns, with the column number varying the numeric ones:
        // c5 falls in case 1 and holds i * 0.01 + 5, while c4 falls in case 0 and holds i * 5.
        switch (c % 4) {
            case 0:
                ddl += sep + name + " number(10)";
                select += sep + "i * " + std::to_string(c + 1);
                break;
            case 1:
                ddl += sep + name + " number(15,2)";
                select += sep + "i * 0.01 + " + std::to_string(c);
                break;
            case 2:
                ddl += sep + name + " varchar2(40)";
                select += sep + "'PRODUTO ' || i";
                break;
            default:
                ddl += sep + name + " date";
                // The remainder keeps the values between 45000 and 45364: row 400 gets 45035. They
                // are stored as plain numbers despite the column's declared type.
                select += sep + "45000 + i % 365";
                break;
        }
    }
    ddl += ")";
    select += " from n";
    // The order matters, since the insert needs the table. Any failure ends the process with
    // status 2.
    for (const std::string& sql : {ddl, select}) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "falha ao criar a base de teste: %s\n", error);
            std::exit(2);
        }
    }
    sqlite3_close(db);
}

// Both readings feed every value to the checksum: numbers (dates too) as
// doubles, texts as their bytes.
std::uint64_t NativeRead(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);  // as the engines open it
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kStatement, -1, &stmt, nullptr);
    bench::Checksum sum;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < kColumns; ++c) {
            // SQLite types belong to values, not columns, so the type is asked for each one. A
            // number(15,2) column has numeric affinity and stores 2.0 as the integer 2: that
            // happens to c1 in row 100, where 100 * 0.01 + 1 is 2.
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: {
                    // Widened to double because the same column can hold integers in some rows and
                    // fractions in others; the sum then doesn't depend on how a value was stored.
                    const auto v = static_cast<double>(sqlite3_column_int64(stmt, c));
                    sum.Field(&v, sizeof v);
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(stmt, c);
                    sum.Field(&v, sizeof v);
                    break;
                }
                case SQLITE_TEXT: {
                    const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
                    sum.Field(text);
                    break;
                }
                // A null or any other type adds an empty field, whose separator still marks its
                // place. DataSetRead does the same, or the sums would part.
                default: sum.Field({}); break;
            }
        }
        // Marks the end of the row, which the other reader must do at the same point.
        sum.EndRow();
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sum.Value();
}

std::uint64_t DataSetRead(const std::string& file) {
    data::Connection connection(std::make_shared<data::SqliteEngine>());
    connection.SetDatabase(file);
    data::Query query(connection, "Bench");
    // Set before Open so that the query is opened in the forward-only mode being measured.
    query.SetUnidirectional(true);
    query.SetSQLText(kStatement);
    query.Open();
    std::vector<data::Field*> fields;
    // Looked up once, outside the row loop; each pointer is then asked for the current row's value
    // after every Next().
    for (int c = 0; c < query.FieldCount(); ++c) fields.push_back(&query.Fields(c));
    bench::Checksum sum;
    for (; !query.Eof(); query.Next()) {
        for (const data::Field* field : fields) {
            const data::Value& value = field->GetValue();
            switch (value.Kind()) {
                // Integers become doubles as in NativeRead. Without this the 8 bytes summed for
                // the value 2 would differ between an integer and a double.
                case data::ValueKind::Integer: {
                    const auto v = static_cast<double>(value.AsInteger());
                    sum.Field(&v, sizeof v);
                    break;
                }
                case data::ValueKind::Number:
                // Dates are summed as their number, matching NativeRead, which sees just the
                // stored number and knows nothing of dates.
                case data::ValueKind::DateTime: {
                    const double v = value.AsNumber();
                    sum.Field(&v, sizeof v);
                    break;
                }
                case data::ValueKind::Text: sum.Field(value.TextRef()); break;
                default: sum.Field({}); break;
            }
        }
        sum.EndRow();
    }
    return sum.Value();
}

}  // namespace

int main(int argc, char** argv) {
    // The same call serves parent and child: started with "--one dataset FILE", the program runs
    // DataSetRead alone. The plain loop is passed first and so becomes the divisor: 1.3 s for the
    // data set against 1.0 s for the loop just meets the target.
    return bench::Main(argc, argv, CreateDatabase, {"native", "sqlite3_step", NativeRead},
                       {"dataset", "leitura unidirecional", DataSetRead}, 1.3);
}
