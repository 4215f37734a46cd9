// Generates, in one run, the exchange files of two of the demo's
// integrations over the demo's three months with the ERP database on a
// PostgreSQL server:
//  - NeoGrid: integration 1 (layout "N"), the six delimited files;
//  - Mtrix: integration 2 (layout "Mv11"), the five positional files;
// and reports for each:
//  - time, at escala N: the module's generation run against a bare libpq
//    loop that runs the same translated statements (as the engine runs them:
//    a cursor WITH HOLD in a transaction of the read's own, fetched 1,000
//    rows at a time, on a session with the engine's settings) and writes the
//    same bytes (target: at most 1.2), and against the same files made by
//    statements written by hand in PostgreSQL's own terms (bench/native),
//    read as the server produces them (target: at most 1.2);
//  - memory: the generation's peak resident memory at escala N against
//    escala 1 (target: at most 1.5);
//  - the bytes the server wrote to temporary files for each side's run
//    (target: the module's at most 1.2 times the hand-written side's).
// Each side runs five times, each time in a fresh process; both sides' files
// must be the same byte for byte (compared by a checksum). The benchmark
// starts a throw-away server of its own, as the tests do, unless
// NEOGRID_PG_URI names an empty database on one (with a user that may
// create schemas and roles): it makes the ERP there and leaves it behind.
//
//   bench_postgresql_generation [ESCALA]   (default 10)
#include <libpq-fe.h>

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseInstallation.h"
#include "DemoData.h"
#include "ErpRoutines.h"
#include "GenerationRuns.h"
#include "Harness.h"
#include "ModuleSession.h"
#include "ParameterList.h"
#include "PasswordHash.h"
#include "PgEngine.h"
#include "PgServer.h"
#include "PgSession.h"
#include "PgValues.h"
#include "PostgresEngine.h"
#include "RecordWriters.h"
#include "Settings.h"
#include "Translator.h"

namespace {

using bench::Integration;
using generation::FileKind;
using generation::FileStep;

constexpr const char* kBareLabel = "laço libpq + arquivos";
constexpr const char* kHandWrittenLabel = "SQL nativo à mão";
// The batch the engine fetches (data::PgStatement::kBatchRows).
constexpr int kBatchRows = 1000;

// What the children read from the benchmark's file: the server as the role
// that made the ERP reaches it, the ERP database as the module opens it, the settings file with its passwords, and the
// folder the baseline writes its files in.
struct Setup {
    std::string server;
    std::string database;
    std::filesystem::path settings;
    std::filesystem::path folder;
};

void WriteSetup(const std::filesystem::path& file, const Setup& setup) {
    std::ofstream out(file, std::ios::trunc);
    out << setup.server << '\n'
        << setup.database << '\n'
        << setup.settings.string() << '\n'
        << setup.folder.string() << '\n';
    if (!out.flush()) throw std::runtime_error("não foi possível escrever " + file.string());
}

Setup ReadSetup(const std::string& file) {
    std::ifstream in(file);
    Setup setup;
    std::string settings, folder;
    if (!std::getline(in, setup.server) || !std::getline(in, setup.database) || !std::getline(in, settings) ||
        !std::getline(in, folder))
        throw std::runtime_error("arquivo de preparação ilegível: " + file);
    setup.settings = settings;
    setup.folder = folder;
    return setup;
}

// ---- the bare libpq loop ----

struct PgResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, PgResultClearer>;

Result Checked(PGconn* pg, PGresult* raw, const std::string& what) {
    Result result(raw);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("o PostgreSQL recusou " + what + ": " +
                                 (result ? PQresultErrorMessage(result.get()) : PQerrorMessage(pg)));
    return result;
}

Result Run(PGconn* pg, const std::string& sql) { return Checked(pg, PQexec(pg, sql.c_str()), sql.substr(0, 200)); }

// A session of the data layer (the data layer's settings), with the
// engine's settings added: the translations rely on both. The user and
// password, when given, override the text's.
std::unique_ptr<data::EngineSession> OpenSession(const std::string& server, const std::string& user = {},
                                                 const std::string& password = {}) {
    data::ParameterList parameters;
    parameters.Set("Database", server);
    parameters.Set("User_Name", user);
    parameters.Set("Password", password);
    auto session = data::PgEngine().Open(parameters);
    Run(dynamic_cast<data::PgSession&>(*session).Handle(), engine::PostgresSessionSettings());
    return session;
}

// The module's role as the module's session takes it (a logon of its own,
// with the role's password), the ERP user kept where the ERP's routines
// read it.
std::unique_ptr<data::EngineSession> OpenModuleUserSession(const Setup& setup) {
    const session::Settings settings = app::PrepareHostConnection(setup.database, setup.settings);
    auto session = OpenSession(setup.server, "korax_user",
                               settings.Require(session::Settings::kSecretsSection, session::Settings::kRolePassword));
    Run(dynamic_cast<data::PgSession&>(*session).Handle(),
        "SELECT pg_catalog.set_config('neogrid.usuario', 'KORAX$ADMIN', false)");
    return session;
}

// The integration's statements as the engine prints them for the server,
// one per step, in the order of the files.
std::vector<engine::Translation> Translations(const Integration& integration, data::PgSession& session) {
    engine::RoutineRegistry registry;
    erp::RegisterErpRoutines(registry);
    const auto catalog = engine::PostgresCatalog(session);
    std::vector<engine::Translation> translations;
    for (const FileKind* file : integration.Files())
        for (const FileStep& step : file->steps) {
            translations.push_back(engine::Translate(step.text(), registry, *catalog, engine::Target::Postgres));
            if (!translations.back().clientCalls.empty())
                throw std::runtime_error(std::string("um comando de ") + file->name +
                                         " chama rotinas do motor: o laço libpq não as faria");
        }
    return translations;
}

// The statement's parameters as the engine binds the data module's values
// (data::ParameterOf), SYSDATE's among them.
std::vector<data::PgParameter> Parameters(const Integration& integration, const FileStep& step,
                                          const engine::Translation& t, double now) {
    std::vector<data::PgParameter> parameters;
    const auto count = std::max(t.parameters.size(), static_cast<std::size_t>(t.clockParameter));
    for (std::size_t i = 0; i < count; ++i)
        parameters.push_back(data::ParameterOf(static_cast<int>(i) + 1 == t.clockParameter
                                                   ? data::Value::Date(now)
                                                   : bench::ParameterValue(integration, step, t.parameters[i])));
    return parameters;
}

// A record of the rows' values, as the module writes it, with the module's
// pieces: a delimited line, or the layout's fields after its checks of the
// raw values.
class RecordWriter {
public:
    RecordWriter(const engine::Translation& t, const FileStep& step, const std::string& fileName)
        : layout_(step.Positional()), fileName_(fileName) {
        if (!layout_) return;
        if (t.columns.size() < layout_->fields.size())
            throw std::runtime_error("a consulta tem menos colunas que o registro de " + fileName);
        for (const generation::FieldCheck& check : layout_->checks)
            checks_.push_back({bench::ColumnOf(t, check.column), check});
    }

    void Write(const std::vector<data::Value>& row, bench::OutputFile& out) {
        line_.clear();
        if (layout_)
            Positional(row);
        else
            Delimited(row);
        out.Line(line_);
    }

private:
    void Delimited(const std::vector<data::Value>& row) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line_.push_back(';');
            generation::AppendDelimitedValue(row[c], line_);
        }
    }

    void Positional(const std::vector<data::Value>& row) {
        for (const auto& [column, check] : checks_) {
            const data::Value& value = row[static_cast<std::size_t>(column)];
            if (!value.IsNull() && !generation::FitsField(check.limit, value))
                throw std::runtime_error("arquivo " + fileName_ + ": o campo " + check.field +
                                         " não comporta o valor " + value.AsText());
        }
        for (std::size_t f = 0; f < layout_->fields.size(); ++f)
            generation::AppendPositionalValue(row[f], layout_->fields[f], line_);
    }

    const generation::PositionalLayout* layout_;
    std::string fileName_;
    std::vector<std::pair<int, generation::FieldCheck>> checks_;
    std::string line_;
};

// Runs one statement of a file and writes its rows: BEGIN, DECLARE with the
// typed values, FETCH until a short batch, CLOSE, COMMIT.
void WriteRows(PGconn* pg, const Integration& integration, const FileStep& step, const engine::Translation& t,
               const std::string& fileName, bench::OutputFile& out) {
    const std::vector<data::PgParameter> parameters = Parameters(integration, step, t, data::LocalNow());
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    for (const data::PgParameter& p : parameters) {
        values.push_back(p.isNull ? nullptr : p.data.data());
        lengths.push_back(static_cast<int>(p.data.size()));
        formats.push_back(p.format);
        types.push_back(p.type);
    }
    // As the engine reads outside a transaction: in one of the read's own,
    // where the server yields the rows as the fetches ask for them.
    Run(pg, "BEGIN");
    const std::string declare = "DECLARE neogrid_bench NO SCROLL CURSOR WITH HOLD FOR " + t.sql;
    Checked(pg,
            PQexecParams(pg, declare.c_str(), static_cast<int>(values.size()), types.data(), values.data(),
                         lengths.data(), formats.data(), 0),
            "o comando de " + fileName);
    RecordWriter writer(t, step, fileName);
    std::vector<data::PgColumnKind> kinds;
    std::vector<data::Value> row;
    for (int got = kBatchRows; got == kBatchRows;) {
        const Result batch = Run(pg, "FETCH FORWARD " + std::to_string(kBatchRows) + " FROM neogrid_bench");
        const PGresult* rows = batch.get();
        if (kinds.empty()) {
            for (int c = 0; c < PQnfields(rows); ++c) kinds.push_back(data::ColumnKindOfType(PQftype(rows, c)));
            row.resize(kinds.size());
        }
        got = PQntuples(rows);
        for (int r = 0; r < got; ++r) {
            for (std::size_t c = 0; c < kinds.size(); ++c) {
                const int column = static_cast<int>(c);
                if (PQgetisnull(rows, r, column))
                    row[c].SetNull();
                else
                    data::ReadPgValue(
                        kinds[c], {PQgetvalue(rows, r, column), static_cast<std::size_t>(PQgetlength(rows, r, column))},
                        row[c]);
            }
            writer.Write(row, out);
        }
    }
    Run(pg, "CLOSE neogrid_bench");
    Run(pg, "COMMIT");
}

// ---- the statements written by hand ----

// A statement of bench/native with its parts ({{Name}}: partes/Name.sql) in
// place and the data module's parameters as $1 (the integration), $2 and $3
// (the period's first and last day); none for a statement not written there
// (the headers and trailers, one row each, run as the engine prints them).
std::optional<std::string> HandWritten(const FileStep& step) {
    const std::filesystem::path folder = NEOGRID_BENCH_NATIVE_SQL;
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("não foi possível ler " + path.string());
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::filesystem::path file = folder / (std::string(step.statement) + ".sql");
    if (!std::filesystem::exists(file)) return std::nullopt;
    std::string sql = read(file);
    for (std::size_t open; (open = sql.find("{{")) != std::string::npos;) {
        const std::size_t close = sql.find("}}", open);
        if (close == std::string::npos) throw std::runtime_error(file.string() + ": {{ sem }}");
        std::string part = read(folder / "partes" / (sql.substr(open + 2, close - open - 2) + ".sql"));
        while (!part.empty() && part.back() == '\n') part.pop_back();
        sql.replace(open, close + 2 - open, part);
    }
    for (const auto& [name, marker] :
         {std::pair{":id_integracao_neogrid", "$1::numeric"}, std::pair{":data_inicial", "$2::timestamp"},
          std::pair{":data_final", "$3::timestamp"}})
        for (std::size_t at; (at = sql.find(name)) != std::string::npos;)
            sql.replace(at, std::string(name).size(), marker);
    return sql;
}

// The integration and the period, as text for $1 to $3.
std::vector<std::string> HandWrittenParameters(const Integration& integration) {
    const auto day = [](double days) {
        const data::CivilDateTime parts = data::DecodeDateTime(std::trunc(days));
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
        return std::string(text);
    };
    return {std::to_string(integration.id), day(erp::DemoPeriodStart()), day(erp::DemoPeriodEnd())};
}

// Runs `sql` and writes each row as it comes (libpq's single-row mode: the
// server sends rows as it produces them, the client holds one at a time).
// A text the server gives empty is NULL to the writer, as Oracle has it.
void WriteRowsAsProduced(PGconn* pg, const std::string& sql, const std::vector<data::PgParameter>& parameters,
                         RecordWriter& writer, const std::string& fileName, bench::OutputFile& out) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<Oid> types;
    for (const data::PgParameter& p : parameters) {
        values.push_back(p.isNull ? nullptr : p.data.data());
        lengths.push_back(static_cast<int>(p.data.size()));
        formats.push_back(p.format);
        types.push_back(p.type);
    }
    if (PQsendQueryParams(pg, sql.c_str(), static_cast<int>(values.size()), types.data(), values.data(), lengths.data(),
                          formats.data(), 0) != 1 ||
        PQsetSingleRowMode(pg) != 1)
        throw std::runtime_error("o PostgreSQL recusou o comando de " + fileName + ": " + PQerrorMessage(pg));
    std::vector<data::PgColumnKind> kinds;
    std::vector<data::Value> row;
    std::string failure;
    while (PGresult* raw = PQgetResult(pg)) {
        const Result result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_TUPLES_OK) continue;  // the end of the rows
        if (status != PGRES_SINGLE_TUPLE) {
            if (failure.empty()) failure = PQresultErrorMessage(raw);
            continue;
        }
        if (!failure.empty()) continue;
        if (kinds.empty()) {
            for (int c = 0; c < PQnfields(raw); ++c) kinds.push_back(data::ColumnKindOfType(PQftype(raw, c)));
            row.resize(kinds.size());
        }
        for (std::size_t c = 0; c < kinds.size(); ++c) {
            const int column = static_cast<int>(c);
            if (PQgetisnull(raw, 0, column) || PQgetlength(raw, 0, column) == 0)
                row[c].SetNull();
            else
                data::ReadPgValue(kinds[c],
                                  {PQgetvalue(raw, 0, column), static_cast<std::size_t>(PQgetlength(raw, 0, column))},
                                  row[c]);
        }
        writer.Write(row, out);
    }
    if (!failure.empty()) throw std::runtime_error("o PostgreSQL recusou o comando de " + fileName + ": " + failure);
}

// The files from the statements written by hand, read as they are produced.
std::uint64_t HandWrittenRun(const Integration& integration, const std::string& file) {
    const Setup setup = ReadSetup(file);
    const auto folder = setup.folder / (std::string(integration.nativeMode) + "-sql");
    std::filesystem::create_directories(folder);
    const auto session = OpenModuleUserSession(setup);
    auto& pg = dynamic_cast<data::PgSession&>(*session);
    const std::vector<engine::Translation> translations = Translations(integration, pg);
    std::vector<std::optional<std::string>> texts;
    for (const FileKind* kind : integration.Files())
        for (const FileStep& step : kind->steps) texts.push_back(HandWritten(step));
    // Typed, since a statement need not use all three.
    const std::vector<std::string> values = HandWrittenParameters(integration);
    const std::vector<data::PgParameter> period = {{false, values[0], data::pgtype::kNumeric, 0},
                                                   {false, values[1], data::pgtype::kTimestamp, 0},
                                                   {false, values[2], data::pgtype::kTimestamp, 0}};
    bench::StartTiming();
    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    for (const FileKind* kind : integration.Files()) {
        const std::string name = std::string(kind->name) + ".txt";
        files.push_back(folder / name);
        bench::OutputFile out(files.back());
        for (const FileStep& step : kind->steps) {
            const engine::Translation& t = translations[next];
            RecordWriter writer(t, step, name);
            const std::optional<std::string>& text = texts[next++];
            if (text)
                WriteRowsAsProduced(pg.Handle(), *text, period, writer, name, out);
            else
                WriteRowsAsProduced(pg.Handle(), t.sql, Parameters(integration, step, t, data::LocalNow()), writer,
                                    name, out);
        }
        out.Close();
    }
    bench::StopTiming();
    return bench::ChecksumAndRemove(files);
}

// The files only, under names of its own; the module's run also selects the
// integration (naming its files) and records its history row. The NeoGrid
// headers carry today's date (SYSDATE) on both sides, from the local clock.
std::uint64_t BareRun(const Integration& integration, const std::string& file) {
    const Setup setup = ReadSetup(file);
    const auto folder = setup.folder / integration.nativeMode;
    std::filesystem::create_directories(folder);
    const auto session = OpenModuleUserSession(setup);
    auto& pg = dynamic_cast<data::PgSession&>(*session);
    const std::vector<engine::Translation> translations = Translations(integration, pg);
    bench::StartTiming();
    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    for (const FileKind* kind : integration.Files()) {
        const std::string name = std::string(kind->name) + ".txt";
        files.push_back(folder / name);
        bench::OutputFile out(files.back());
        for (const FileStep& step : kind->steps)
            WriteRows(pg.Handle(), integration, step, translations[next++], name, out);
        out.Close();
    }
    bench::StopTiming();
    return bench::ChecksumAndRemove(files);
}

std::uint64_t ModuleRun(const Integration& integration, const std::string& file) {
    const Setup setup = ReadSetup(file);
    return bench::ModuleRun(integration, setup.database, setup.settings);
}

// ---- set-up and report ----

// The database's temporary bytes so far, as the server counts them. A
// session's counts reach the server's statistics when its process ends:
// read once no other session is on the database.
std::int64_t ServerTempBytes(const std::string& file) {
    const Setup setup = ReadSetup(file);
    const auto session = OpenSession(setup.server);
    PGconn* pg = dynamic_cast<data::PgSession&>(*session).Handle();
    for (int wait = 0;; ++wait) {
        const Result others = Run(pg,
                                  "SELECT count(*) FROM pg_catalog.pg_stat_activity"
                                  " WHERE datname = current_database() AND pid <> pg_catalog.pg_backend_pid()");
        if (std::string(PQgetvalue(others.get(), 0, 0)) == "0") break;
        if (wait == 300)
            throw std::runtime_error(
                "as sessões de uma execução não deixaram o banco em 30 s; os bytes "
                "temporários do servidor não puderam ser lidos");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Result total = Run(pg,
                             "SELECT temp_bytes FROM pg_catalog.pg_stat_database"
                             " WHERE datname = current_database()");
    return std::stoll(PQgetvalue(total.get(), 0, 0));
}

// The ERP at `escala` on the server (made anew over an earlier one), the
// integrations' folders in `folder`, then VACUUM ANALYZE: a database that
// has been running carries its visibility map and its statistics.
Setup CreateErp(const std::string& server, int escala, const std::filesystem::path& folder) {
    std::printf("criando o ERP de demonstração na escala %d no servidor...\n", escala);
    std::fflush(stdout);
    app::InstallationOptions options;
    options.demo = true;
    options.escala = escala;
    options.replace = true;
    options.settingsFile = folder / "integracao-neogrid.ini";
    const app::Installation installation = app::InstallServerDatabase(server, options);
    // The module logs on as KORAX$ADMIN whatever user the text names.
    const Setup setup{server, server, installation.settingsFile, folder};

    const auto session = OpenSession(server);
    PGconn* pg = dynamic_cast<data::PgSession&>(*session).Handle();
    for (const Integration& integration : bench::Integrations()) {
        const std::string path = (folder / integration.moduleMode).string(), id = std::to_string(integration.id);
        std::filesystem::create_directories(path);
        const char* values[] = {path.c_str(), id.c_str()};
        const Result updated =
            Checked(pg,
                    PQexecParams(pg,
                                 "UPDATE korax_ven.integracao_neogrid SET integracao_neogrid_caminho = $1"
                                 " WHERE id_integracao_neogrid = $2::numeric",
                                 2, nullptr, values, nullptr, nullptr, 0),
                    "a troca da pasta da integração " + id);
        if (std::string(PQcmdTuples(updated.get())) != "1")
            throw std::runtime_error("a integração " + id + " não existe no ERP de demonstração");
    }
    Run(pg, "VACUUM ANALYZE");
    return setup;
}

}  // namespace

int main(int argc, char** argv) {
    // Both escalas' ERP are made in turn in one database, and a server's
    // roles are its own: the second creation must find them with the
    // passwords the first gave them.
    for (const char* variable : {"INTEGRACAO_NEOGRID_SENHA_ADMIN", "INTEGRACAO_NEOGRID_SENHA_PAPEL"})
        if (!std::getenv(variable)) ::setenv(variable, erp::GenerateSecret().c_str(), 0);
    // Started by the parent only, once it prepares the first escala.
    std::optional<bench::PgServer> server;
    const bench::GenerationBenchmark benchmark{kBareLabel, BareRun, ModuleRun,
                                               [&server](int escala, const std::filesystem::path& folder) {
                                                   if (!server) server.emplace("o ERP de demonstração");
                                                   // One database serves both escalas in turn: a server named by
                                                   // NEOGRID_PG_URI lends the benchmark one.
                                                   const auto file = (folder / "preparo.txt").string();
                                                   WriteSetup(file,
                                                              CreateErp(server->ConnectionText(), escala, folder));
                                                   return file;
                                               },
                                               // The server's statistics come with VACUUM ANALYZE as the ERP is made.
                                               nullptr, ServerTempBytes, kHandWrittenLabel, HandWrittenRun};
    return bench::GenerationMain(argc, argv, benchmark);
}
