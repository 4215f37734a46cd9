// Runs a statement in the module's style (a join of invoices, items, products
// and customers with NVL, CASE, LPAD, TRUNC, ROUND, SUBSTR, TO_CHAR of dates
// and numbers, a correlated scalar sub-query with ROWNUM = 1, bound
// parameters and ORDER BY) on PostgreSQL, in the same run:
//  - time: 1,000,000 rows read forward-only through the engine (a data set on
//    engine::PostgresEngine) against the same translated statement through a
//    bare libpq loop that reads it as the engine does (a cursor WITH HOLD,
//    fetched 1,000 rows at a time) on a session set up as the engine's
//    (target: at most 1.2);
//  - memory: the engine's peak resident memory reading 1,000,000 rows
//    against 100,000 rows (a period a tenth as long; target: at most 1.2).
// Each side runs five times, each time in a fresh process; both sides must
// read the same values in every field of every row (compared by a checksum).
// The benchmark starts a throw-away server of its own, as the tests do,
// unless NEOGRID_PG_URI names an empty database on one: it fills that one
// and leaves it filled.
//
//   bench_postgresql_engine [LINHAS]   (a multiple of 400 from 10400; default 1000000)
#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DataError.h"
#include "Harness.h"
#include "ParameterList.h"
#include "PgEngine.h"
#include "PgServer.h"
#include "PgSession.h"
#include "PostgresEngine.h"
#include "PostgresFunctions.h"
#include "Query.h"
#include "SchemaCatalog.h"
#include "Translator.h"

namespace {

constexpr double kTimeTarget = 1.2;
constexpr double kMemoryTarget = 1.2;
constexpr long kDefaultRows = 1000000;
// Invoices fall on kDays days from kFirstDay; the short period is a tenth
// of them.
constexpr std::chrono::year_month_day kFirstDay{std::chrono::year{2024}, std::chrono::January, std::chrono::day{1}};
constexpr int kDays = 100;
constexpr int kItemsPerInvoice = 4;
constexpr int kProducts = 20000;
constexpr int kCustomers = 5000;
// The batch the engine fetches (data::PgStatement::kBatchRows): the bare
// loop reads the same way.
constexpr int kBatchRows = 1000;

// The module's way of writing it: Oracle's NULL, number and date rules.
const char* const kStatement =
    "select nf.numero_documento,\n"
    "       to_char(nf.data_emissao, 'YYYYMMDD') data_faturamento,\n"
    "       lpad(pro.codigo_produto, 14, '0') || ';' || nvl(pro.descricao, 'SEM DESCRICAO') produto,\n"
    "       nvl((select e.codigo_ean from korax_ven.produto_ean e\n"
    "            where e.sequencial_produto = pro.sequencial_produto\n"
    "            and e.padrao in ('13','14')\n"
    "            and rownum = 1), lpad(pro.sequencial_produto, 13, '0')) numero_cod_barras,\n"
    "       inf.quantidade * 1000 quantidade_vendida,\n"
    "       trunc(inf.total_item, 2) * 100 valor_total_item,\n"
    "       to_char(inf.total_item, 'FM9999999990.00') valor_texto,\n"
    "       case when inf.quantidade = 0 then null\n"
    "            else round(inf.total_item / inf.quantidade, 4) end preco_unitario,\n"
    "       case when nf.situacao = 'C' then 'C'\n"
    "            when inf.cfop >= 6000 then 'T'\n"
    "            else 'V' end tipo_transacao,\n"
    "       case when c.tipo_pessoa = 'F' then 1 else 2 end identificado_pdv,\n"
    "       substr(c.razao_social, 1, 40) razao_social,\n"
    "       to_char(c.data_cadastro, 'DD/MM/YYYY') data_cadastro,\n"
    "       inf.numero_item\n"
    "from korax_nfe.nota_fiscal nf,\n"
    "     korax_nfe.item_nota inf,\n"
    "     korax_ven.produto pro,\n"
    "     korax_fin.cliente c\n"
    "where nf.codigo_empresa = :codigo_empresa\n"
    "and nf.data_emissao between :data_inicial and :data_final\n"
    "and nf.situacao in ('A','C')\n"
    "and inf.id_nota_fiscal = nf.id_nota_fiscal\n"
    "and pro.codigo_produto = inf.codigo_produto\n"
    "and c.codigo_cliente = nf.codigo_cliente\n"
    "order by nf.data_emissao, nf.numero_documento, inf.numero_item";

// ---- the tables ----

struct Column {
    const char* name;
    const char* declared;  // Oracle's type, as the engine's catalog reports it
};

struct Table {
    const char* schema;
    const char* name;
    std::vector<Column> columns;
    const char* key;  // the primary key's columns
};

const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = {
        {"korax_nfe",
         "nota_fiscal",
         {{"id_nota_fiscal", "NUMBER(10)"},
          {"codigo_empresa", "NUMBER(4)"},
          {"numero_documento", "NUMBER(10)"},
          {"data_emissao", "DATE"},
          {"situacao", "VARCHAR2(1)"},
          {"codigo_cliente", "NUMBER(10)"}},
         "id_nota_fiscal"},
        {"korax_nfe",
         "item_nota",
         {{"id_nota_fiscal", "NUMBER(10)"},
          {"numero_item", "NUMBER(4)"},
          {"codigo_produto", "VARCHAR2(20)"},
          {"quantidade", "NUMBER(15,3)"},
          {"total_item", "NUMBER(15,2)"},
          {"cfop", "NUMBER(4)"}},
         "id_nota_fiscal, numero_item"},
        {"korax_ven",
         "produto",
         {{"sequencial_produto", "NUMBER(10)"}, {"codigo_produto", "VARCHAR2(20)"}, {"descricao", "VARCHAR2(60)"}},
         "sequencial_produto"},
        {"korax_ven",
         "produto_ean",
         {{"sequencial_produto", "NUMBER(10)"}, {"codigo_ean", "VARCHAR2(14)"}, {"padrao", "VARCHAR2(2)"}},
         "sequencial_produto, codigo_ean"},
        {"korax_fin",
         "cliente",
         {{"codigo_cliente", "NUMBER(10)"},
          {"cgc", "VARCHAR2(18)"},
          {"razao_social", "VARCHAR2(60)"},
          {"tipo_pessoa", "VARCHAR2(1)"},
          {"data_cadastro", "DATE"}},
         "codigo_cliente"},
    };
    return tables;
}

// PostgreSQL's column type for an Oracle one, as the ERP's PostgreSQL
// database declares it.
std::string ServerType(const std::string& declared) {
    if (declared.rfind("NUMBER", 0) == 0) return "numeric" + declared.substr(6);
    if (declared.rfind("VARCHAR2", 0) == 0) return "varchar" + declared.substr(8);
    if (declared == "DATE") return "timestamp(0)";
    throw std::runtime_error("tipo sem equivalente no PostgreSQL: " + declared);
}

// The tables' columns as the engine's catalog reads them from the server,
// for translating the statement outside an engine session.
class TableCatalog : public engine::SchemaCatalog {
public:
    std::vector<engine::CatalogColumn> Columns(const std::string& sqliteTable) override {
        for (const Table& table : Tables()) {
            if (sqliteTable != std::string(table.schema) + "__" + table.name) continue;
            std::vector<engine::CatalogColumn> columns;
            for (const Column& column : table.columns) columns.push_back({column.name, column.declared});
            return columns;
        }
        throw data::EngineError("ORA-00942: table or view does not exist: " + sqliteTable, 942);
    }
};

// ---- the server ----

// The timestamp text of the day `offset` days after kFirstDay.
std::string DayText(int offset) {
    const std::chrono::year_month_day date{std::chrono::sys_days{kFirstDay} + std::chrono::days{offset}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 00:00:00", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

struct PgConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, PgConnectionCloser>;

struct PgResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, PgResultClearer>;

Connection Connect(const std::string& conninfo) {
    // As data::PgEngine connects.
    const char* keywords[] = {"dbname", "client_encoding", "application_name", nullptr};
    const char* values[] = {conninfo.c_str(), "UTF8", "bench_postgresql_engine", nullptr};
    Connection connection(PQconnectdbParams(keywords, values, 1));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("não foi possível conectar ao PostgreSQL: ") +
                                 PQerrorMessage(connection.get()));
    return connection;
}

Result Run(PGconn* connection, const std::string& sql) {
    Result result(PQexec(connection, sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("o PostgreSQL recusou " + sql.substr(0, 200) + ": " +
                                 PQresultErrorMessage(result.get()));
    return result;
}

// The engine's session settings (data::PgEngine's and engine::PostgresEngine's):
// dates in ISO, no time zone shifts, '.' in number models.
constexpr const char* kSessionSettings =
    "SET datestyle TO ISO, YMD; SET intervalstyle TO postgres; SET bytea_output TO hex;"
    " SET standard_conforming_strings TO on; SET TimeZone TO 'UTC'; SET lc_numeric TO 'C'";

// Creates the tables and fills them with generate_series on the server:
// `rows` / 4 invoices of company 1 over kDays days (one in twenty
// cancelled, 'C'), four items each, and a tenth as many invoices more that
// the statement leaves out (company 2, or numbers voided, 'I').
void CreateData(const std::string& conninfo, long rows) {
    const long invoices = rows / kItemsPerInvoice, all = invoices + invoices / 10;
    std::string sql = "CREATE SCHEMA korax_nfe; CREATE SCHEMA korax_ven; CREATE SCHEMA korax_fin;";
    for (const Table& table : Tables()) {
        sql += std::string("CREATE TABLE ") + table.schema + "." + table.name + " (";
        for (const Column& column : table.columns)
            sql += std::string(column.name) + " " + ServerType(column.declared) + ", ";
        sql += std::string("PRIMARY KEY (") + table.key + "));";
    }
    const std::string n = std::to_string(invoices), total = std::to_string(all);
    sql += "INSERT INTO korax_nfe.nota_fiscal SELECT i, CASE WHEN i > " + n +
           " AND i % 2 = 0 THEN 2 ELSE 1 END,"
           " 100000 + i, timestamp '" +
           DayText(0) + "' + (i % " + std::to_string(kDays) +
           ") * interval '1 day',"
           " CASE WHEN i > " +
           n +
           " AND i % 2 = 1 THEN 'I' WHEN i % 20 = 0 THEN 'C' ELSE 'A' END,"
           " i % " +
           std::to_string(kCustomers) + " + 1 FROM generate_series(1, " + total +
           ") i;"
           // Quantities with three decimals, some zero; cfop 6xxx (interstate) for one invoice in three.
           "INSERT INTO korax_nfe.item_nota SELECT f, k, 'P' || ((f * 7 + k * 13) % " +
           std::to_string(kProducts) +
           " + 1), q, round(q * ((f % 9973) / 100.0 + 0.5), 2), CASE WHEN f % 3 = 0 THEN 6102 ELSE 5102 END"
           " FROM generate_series(1, " +
           total + ") f, generate_series(1, " + std::to_string(kItemsPerInvoice) +
           ") k, LATERAL (SELECT ((f + k) % 50) + (k % 4) * 0.125 AS q) v;"
           "INSERT INTO korax_ven.produto SELECT i, 'P' || i,"
           " CASE WHEN i % 7 = 0 THEN NULL ELSE 'PRODUTO ' || (i % 1000) END"
           " FROM generate_series(1, " +
           std::to_string(kProducts) +
           ") i;"
           // Three products in four have a standard bar code, one in four two of
           // them; one in five has only an 8-digit one.
           "INSERT INTO korax_ven.produto_ean SELECT i, '789' || lpad(i::text, 10, '0'), '13'"
           " FROM generate_series(1, " +
           std::to_string(kProducts) +
           ") i WHERE i % 4 <> 0;"
           "INSERT INTO korax_ven.produto_ean SELECT i, '790' || lpad(i::text, 10, '0'), '14'"
           " FROM generate_series(1, " +
           std::to_string(kProducts) +
           ") i WHERE i % 4 = 1;"
           "INSERT INTO korax_ven.produto_ean SELECT i, lpad(i::text, 8, '0'), '8'"
           " FROM generate_series(1, " +
           std::to_string(kProducts) +
           ") i WHERE i % 5 = 0;"
           "INSERT INTO korax_fin.cliente SELECT i, lpad(i::text, 14, '0'), 'CLIENTE ' || i || ' COMERCIO DE ALIMENTOS "
           "LTDA',"
           " CASE WHEN i % 2 = 1 THEN 'F' ELSE 'J' END, timestamp '2010-01-01' + i * interval '1 day'"
           " FROM generate_series(1, " +
           std::to_string(kCustomers) +
           ") i;"
           "CREATE UNIQUE INDEX produto_codigo ON korax_ven.produto (codigo_produto);"
           "CREATE INDEX produto_ean_padrao ON korax_ven.produto_ean (sequencial_produto, padrao);"
           "CREATE INDEX nota_fiscal_periodo ON korax_nfe.nota_fiscal (codigo_empresa, data_emissao);"
           "ANALYZE;";
    const Connection connection = Connect(conninfo);
    try {
        Run(connection.get(), sql);
        // The engine's functions, as criar-banco installs them on an ERP database.
        data::ParameterList parameters;
        parameters.Set("Database", conninfo);
        const auto session = data::PgEngine().Open(parameters);
        engine::InstallPostgresFunctions(dynamic_cast<data::PgSession&>(*session));
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("falha ao criar os dados do teste (o banco deve estar vazio): ") +
                                 error.what());
    }
}

// ---- what the sides share ----

// A period of the statement: its first and last day (days after kFirstDay).
struct Period {
    int firstDay, lastDay;
};
constexpr Period kLongPeriod{0, kDays - 1};
constexpr Period kShortPeriod{0, kDays / 10 - 1};

// What the children read from the benchmark's file: the connection and the
// statement as translated for the server, with its parameters' names.
struct Setup {
    std::string conninfo;
    std::vector<std::string> parameters;  // the name of $1, $2, ...
    std::string serverSql;
};

void WriteSetup(const std::string& file, const Setup& setup) {
    std::ofstream out(file, std::ios::trunc);
    out << setup.conninfo << '\n';
    for (const std::string& name : setup.parameters) out << name << ' ';
    out << '\n' << setup.serverSql;
    if (!out.flush()) throw std::runtime_error("não foi possível escrever " + file);
}

Setup ReadSetup(const std::string& file) {
    std::ifstream in(file);
    Setup setup;
    std::string names;
    if (!std::getline(in, setup.conninfo) || !std::getline(in, names))
        throw std::runtime_error("arquivo de preparação ilegível: " + file);
    std::istringstream words(names);
    for (std::string name; words >> name;) setup.parameters.push_back(name);
    std::stringstream rest;
    rest << in.rdbuf();
    setup.serverSql = rest.str();
    return setup;
}

// ---- the bare libpq loop ----

// Type identifiers of PostgreSQL's built-in types (pg_type.oid).
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kVarchar = 1043, kTimestamp = 1114, kNumeric = 1700;

// The text and type of each of the statement's parameters, as the engine
// binds the data set's values (data::ParameterOf): the company as numeric,
// the days as timestamp.
std::vector<std::pair<std::string, Oid>> BareParameters(const std::vector<std::string>& names, Period period) {
    std::vector<std::pair<std::string, Oid>> values;
    for (const std::string& name : names) {
        if (name == "codigo_empresa")
            values.emplace_back("1", kNumeric);
        else if (name == "data_inicial")
            values.emplace_back(DayText(period.firstDay), kTimestamp);
        else if (name == "data_final")
            values.emplace_back(DayText(period.lastDay), kTimestamp);
        else
            throw std::runtime_error("parâmetro inesperado no comando traduzido: " + name);
    }
    return values;
}

// Numbers feed the checksum as doubles (the engine reads integral numbers as
// integers, the rest as doubles), texts as their bytes, NULL and '' alike.
std::uint64_t BareRead(const std::string& file) {
    const Setup setup = ReadSetup(file);
    const Connection connection = Connect(setup.conninfo);
    PGconn* pg = connection.get();
    Run(pg, kSessionSettings);
    const auto parameters = BareParameters(setup.parameters, kLongPeriod);
    std::vector<const char*> values;
    std::vector<Oid> types;
    for (const auto& [text, type] : parameters) {
        values.push_back(text.c_str());
        types.push_back(type);
    }
    const std::string declare = "DECLARE bench_c NO SCROLL CURSOR WITH HOLD FOR " + setup.serverSql;
    const std::string fetch = "FETCH FORWARD " + std::to_string(kBatchRows) + " FROM bench_c";
    bench::Checksum sum;
    bench::StartTiming();
    Result declared(PQexecParams(pg, declare.c_str(), static_cast<int>(values.size()), types.data(), values.data(),
                                 nullptr, nullptr, 0));
    if (PQresultStatus(declared.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string("o PostgreSQL recusou o comando traduzido: ") +
                                 PQresultErrorMessage(declared.get()));
    std::vector<bool> numeric;
    for (int got = kBatchRows; got == kBatchRows;) {
        const Result batch = Run(pg, fetch);
        const PGresult* rows = batch.get();
        if (numeric.empty())
            for (int c = 0; c < PQnfields(rows); ++c) {
                const Oid type = PQftype(rows, c);
                numeric.push_back(type == kNumeric || type == kInt2 || type == kInt4 || type == kInt8);
                if (!numeric.back() && type != kText && type != kVarchar)
                    throw std::runtime_error("coluna " + std::string(PQfname(rows, c)) + " de tipo inesperado " +
                                             std::to_string(type));
            }
        got = PQntuples(rows);
        for (int r = 0; r < got; ++r) {
            for (int c = 0; c < static_cast<int>(numeric.size()); ++c) {
                const char* text = PQgetvalue(rows, r, c);
                const auto length = static_cast<std::size_t>(PQgetlength(rows, r, c));
                if (PQgetisnull(rows, r, c)) {
                    sum.Field({});
                } else if (numeric[static_cast<std::size_t>(c)]) {
                    double v = 0;
                    if (std::from_chars(text, text + length, v).ec != std::errc())
                        throw std::runtime_error("número ilegível: " + std::string(text, length));
                    sum.Field(&v, sizeof v);
                } else {
                    sum.Field(std::string_view(text, length));
                }
            }
            sum.EndRow();
        }
    }
    Run(pg, "CLOSE bench_c");
    bench::StopTiming();
    return sum.Value();
}

// ---- the engine ----

// The data set's parameters for `period`, as the module binds them: ERP
// keys as numbers, dates as days since 1899-12-30.
void BindPeriod(data::Query& query, Period period) {
    const double first = data::EncodeDateTime(static_cast<int>(kFirstDay.year()),
                                              static_cast<int>(static_cast<unsigned>(kFirstDay.month())),
                                              static_cast<int>(static_cast<unsigned>(kFirstDay.day())));
    query.ParamByName("codigo_empresa").SetNumber(1);
    query.ParamByName("data_inicial").SetDate(first + period.firstDay);
    query.ParamByName("data_final").SetDate(first + period.lastDay);
}

std::uint64_t EngineRead(const std::string& file, Period period) {
    const Setup setup = ReadSetup(file);
    data::Connection connection(std::make_shared<engine::PostgresEngine>());
    connection.SetDatabase(setup.conninfo);
    connection.Open();  // the logon is not timed, as on the bare side
    data::Query query(connection, "Bench");
    query.SetUnidirectional(true);
    query.SetSQLText(kStatement);
    BindPeriod(query, period);
    bench::Checksum sum;
    bench::StartTiming();
    query.Open();
    std::vector<data::Field*> fields;
    for (int c = 0; c < query.FieldCount(); ++c) fields.push_back(&query.Fields(c));
    for (; !query.Eof(); query.Next()) {
        for (const data::Field* field : fields) {
            const data::Value& value = field->GetValue();
            switch (value.Kind()) {
                case data::ValueKind::Null: sum.Field({}); break;
                case data::ValueKind::Text: sum.Field(value.TextRef()); break;
                case data::ValueKind::Integer: {
                    const auto v = static_cast<double>(value.AsInteger());
                    sum.Field(&v, sizeof v);
                    break;
                }
                case data::ValueKind::Number: {
                    const double v = value.AsNumber();
                    sum.Field(&v, sizeof v);
                    break;
                }
                default: throw std::runtime_error("valor inesperado na coluna " + field->Name());
            }
        }
        sum.EndRow();
    }
    query.Close();
    bench::StopTiming();
    return sum.Value();
}

// ---- set-up and report ----

// The statement as the engine prints it for the server. The engine's own
// text is checked against it on the server: with the statement's cursor
// open, the session's pg_cursors holds the text it was declared with.
Setup Translate(const std::string& conninfo) {
    TableCatalog catalog;
    const engine::Translation t =
        engine::Translate(kStatement, engine::RoutineRegistry(), catalog, engine::Target::Postgres);
    if (!t.clientCalls.empty() || t.clockParameter)
        throw std::runtime_error("o comando traduzido chama rotinas do motor: o laço libpq não as faria");
    Setup setup{conninfo, t.parameters, t.sql};

    data::Connection connection(std::make_shared<engine::PostgresEngine>());
    connection.SetDatabase(conninfo);
    data::Query query(connection, "Bench");
    query.SetUnidirectional(true);
    query.SetSQLText(kStatement);
    BindPeriod(query, kShortPeriod);
    query.Open();
    data::Query cursors(connection, "Cursores");
    cursors.SetSQLText("select statement from pg_catalog.pg_cursors");
    cursors.Open();
    // The session's cursors: the statement's and this query's own.
    const std::string tail = " NO SCROLL CURSOR WITH HOLD FOR " + t.sql;
    std::string declared;
    for (; !cursors.Eof(); cursors.Next()) {
        const std::string text = cursors.Fields(0).GetValue().AsText();
        if (text.find("pg_cursors") == std::string::npos) declared = text;
    }
    const bool same =
        declared.size() >= tail.size() && declared.compare(declared.size() - tail.size(), tail.size(), tail) == 0;
    if (!same)
        throw std::runtime_error("o motor não declarou o cursor com o texto traduzido pela benchmark:\n" +
                                 (declared.empty() ? std::string("(nenhum cursor aberto)") : declared) +
                                 "\nesperado: DECLARE ..." + tail);
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Side bare{"libpq", "laço libpq", [](const std::string& file) { return BareRead(file); }};
    const bench::Side measured{"motor", "motor PostgreSQL",
                               [](const std::string& file) { return EngineRead(file, kLongPeriod); }};
    const bench::Side shortRead{"motor-curto", "motor PostgreSQL, 1/10",
                                [](const std::string& file) { return EngineRead(file, kShortPeriod); }};
    if (const int status = bench::RunChild(argc, argv, {&bare, &measured, &shortRead}); status >= 0) return status;
    const long rows = argc > 1 ? std::atol(argv[1]) : kDefaultRows;
    constexpr long kUnit = static_cast<long>(kItemsPerInvoice) * kDays;
    // The short period must hold more than one batch: the engine's cursor, whose text the
    // set-up checks, is closed once a short batch has been fetched.
    constexpr long kSmallest = (10L * kBatchRows / kUnit + 1) * kUnit;
    if (argc > 2 || rows < kSmallest || rows % kUnit != 0) {
        std::fprintf(stderr, "uso: %s [LINHAS]   (múltiplo de %ld, a partir de %ld; padrão %ld)\n", argv[0], kUnit,
                     kSmallest, kDefaultRows);
        return 2;
    }
    try {
        const bench::TemporaryFolder folder;
        const std::string file = (folder.Path() / "preparo.txt").string();
        const bench::PgServer server("os dados do teste");
        const std::string& conninfo = server.ConnectionText();
        std::printf("criando %ld linhas de itens...\n", rows);
        std::fflush(stdout);
        CreateData(conninfo, rows);
        WriteSetup(file, Translate(conninfo));
        const std::vector<bench::Measure> m = bench::Rounds({&bare, &measured, &shortRead}, file);
        const bench::Measure &baseline = m[0], &engine = m[1], &small = m[2];
        if (baseline.checksum != engine.checksum) {
            std::fprintf(stderr, "os resultados diferem: soma %016" PRIx64 " (%s) e %016" PRIx64 " (%s)\n",
                         baseline.checksum, bare.label, engine.checksum, measured.label);
            return 1;
        }
        std::printf("\n%ld linhas (e %ld no período curto), melhor de 5 (cada execução num processo novo):\n", rows,
                    rows / 10);
        std::printf("  laço libpq             %8.3f s, pico %7ld KiB (processo: %ld KiB)\n", baseline.seconds,
                    baseline.timedPeakKib, baseline.peakKib);
        std::printf("  motor PostgreSQL       %8.3f s, pico %7ld KiB (processo, com a abertura da sessão: %ld KiB)\n",
                    engine.seconds, engine.timedPeakKib, engine.peakKib);
        std::printf("  soma de verificação %016" PRIx64 " (iguais)\n", engine.checksum);
        const double time = engine.seconds / baseline.seconds;
        std::printf("tempo:   razão %.2f (meta: no máximo %.1f): %s\n", time, kTimeTarget,
                    bench::Verdict(time, kTimeTarget));
        const double memory = static_cast<double>(engine.timedPeakKib) / static_cast<double>(small.timedPeakKib);
        std::printf("memória: pico do motor %ld KiB com %ld linhas, %ld KiB com %ld (%.3f s)\n", engine.timedPeakKib,
                    rows, small.timedPeakKib, rows / 10, small.seconds);
        std::printf("         razão %.2f (meta: no máximo %.1f): %s\n", memory, kMemoryTarget,
                    bench::Verdict(memory, kMemoryTarget));
        std::printf("         (processo inteiro: %ld KiB e %ld KiB, razão %.2f)\n", engine.peakKib, small.peakKib,
                    static_cast<double>(engine.peakKib) / static_cast<double>(small.peakKib));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
