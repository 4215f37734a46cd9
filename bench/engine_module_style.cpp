// Runs a statement in the module's style (concatenation, lpad, trunc, decimal
// multiplication, a correlated scalar sub-query with rownum = 1) over
// 1,000,000 rows once through the Oracle engine (a forward-only data set) and
// once as the equivalent native SQLite statement written with built-in
// functions (a plain sqlite3_step loop), in the same run. Both must give the
// same text in every field of every row (compared by a checksum); the time
// ratio is reported (target: at most 2) with the peak memory of each.
//
//   bench_engine_module_style [ROWS]
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Harness.h"
#include "OracleEngine.h"
#include "Query.h"

namespace {

// The module's way: Oracle's NULL and number-to-text rules do the work.
const char* const kOracleStatement =
    "select p.sequencial_produto,\n"
    "       lpad(p.codigo_produto, 14, '0') || ';' || p.descricao || ';' ||\n"
    "       trunc(p.preco * p.quantidade, 2) linha,\n"
    "       nvl((select e.codigo_ean from korax_ven.produto_ean e\n"
    "            where e.sequencial_produto = p.sequencial_produto\n"
    "            and e.padrao in ('13','14')\n"
    "            and rownum = 1), lpad(p.sequencial_produto, 13, '0')) numero_cod_barras\n"
    "from korax_ven.produto p";

// The same result with SQLite's built-ins: the price has three decimals, so
// the truncated product is a whole number of cents; Oracle writes 0.5 as .5
// and drops trailing zeros.
const char* const kNativeStatement =
    "select p.sequencial_produto,\n"
    "       substr('00000000000000' || p.codigo_produto, -14) || ';' || ifnull(p.descricao, '') || ';' ||\n"
    "       coalesce(nullif(ltrim(rtrim(rtrim(printf('%.2f',\n"
    "           ((cast(round(p.preco * 1000) as integer) * p.quantidade) / 10) / 100.0), '0'), '.'), '0'), ''), '0')"
    " linha,\n"
    "       coalesce((select e.codigo_ean from korax_ven__produto_ean e\n"
    "                 where e.sequencial_produto = p.sequencial_produto\n"
    "                 and e.padrao in ('13','14')\n"
    "                 limit 1), substr('0000000000000' || p.sequencial_produto, -13)) numero_cod_barras\n"
    "from korax_ven__produto p";

void CreateDatabase(const std::string& file, long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string series =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(rows) + ") ";
    const std::string statements[] = {
        "create table korax_ven__produto (sequencial_produto number(10) not null, codigo_produto varchar2(20),"
        " descricao varchar2(60), preco number(15,3), quantidade number(10))",
        "create table korax_ven__produto_ean (sequencial_produto number(10) not null, codigo_ean varchar2(14),"
        " padrao varchar2(2))",
        // Prices with up to three decimals (some whole, some below one), some
        // quantities zero, some descriptions missing.
        series +
            "insert into korax_ven__produto select i, 'P' || i,"
            " case when i % 7 = 0 then null else 'PRODUTO ' || (i % 1000) end,"
            " (i % 99991) / 1000.0, i % 50 from n",
        // Three products in four have a standard bar code, one in four two of
        // them; one in five has only an 8-digit one.
        series +
            "insert into korax_ven__produto_ean select i, '789' || substr('0000000000' || i, -10), '13'"
            " from n where i % 4 <> 0",
        series +
            "insert into korax_ven__produto_ean select i, '790' || substr('0000000000' || i, -10), '14'"
            " from n where i % 4 = 1",
        series + "insert into korax_ven__produto_ean select i, substr('00000000' || i, -8), '8' from n where i % 5 = 0",
        "create index korax_ven__produto_ean_i1 on korax_ven__produto_ean (sequencial_produto, padrao)",
        "analyze",
    };
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (const std::string& sql : statements) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "falha ao criar a base de teste: %s\n", error);
            std::exit(2);
        }
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

std::uint64_t NativeRead(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);  // as the engines open it
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kNativeStatement, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    const int columns = sqlite3_column_count(stmt);
    bench::Checksum sum;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            sum.Field(text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)))
                           : std::string_view());
        }
        sum.EndRow();
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sum.Value();
}

std::uint64_t EngineRead(const std::string& file) {
    data::Connection connection(std::make_shared<engine::OracleEngine>());
    connection.SetDatabase(file);
    data::Query query(connection, "Bench");
    query.SetUnidirectional(true);
    query.SetSQLText(kOracleStatement);
    query.Open();
    std::vector<data::Field*> fields;
    for (int c = 0; c < query.FieldCount(); ++c) fields.push_back(&query.Fields(c));
    bench::Checksum sum;
    std::string number;
    for (; !query.Eof(); query.Next()) {
        for (const data::Field* field : fields) {
            const data::Value& value = field->GetValue();
            switch (value.Kind()) {
                case data::ValueKind::Null: sum.Field({}); break;
                case data::ValueKind::Text: sum.Field(value.TextRef()); break;
                case data::ValueKind::Integer:
                    number = std::to_string(value.AsInteger());
                    sum.Field(number);
                    break;
                default:
                    number = value.AsText();
                    sum.Field(number);
                    break;
            }
        }
        sum.EndRow();
    }
    return sum.Value();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, CreateDatabase, {"native", "SQLite nativo", NativeRead},
                       {"engine", "motor Oracle", EngineRead}, 2.0);
}
