// Generates, in one run, the exchange files of two of the demo's
// integrations over the demo's three months, each in two ways:
//  - NeoGrid: integration 1 (layout "N", company 1), the delimited files with
//    the sell-out summary;
//  - Mtrix: integration 2 (layout "Mv11", company 1, acronym "SA"), the five
//    positional files VENDAS, ESTOQUE, CLIENTES, FORCAVENDAS and PRODUTOS;
// and reports for each:
//  - time, at escala N: the generation run (TF_IntegracaoNeoGridDataModule::
//    gerar_arquivos) against a plain sqlite3_step loop that runs the same
//    translated statements on a connection set up as the engine's and writes
//    the same bytes (target: at most 1.2);
//  - memory: the generation's peak resident memory at escala N against
//    escala 1 (target: at most 1.5);
//  - statistics: the generation after ANALYZE (SQLite's planner statistics,
//    which a real ERP database carries) against before it, at escala N, with
//    the same files (target: at most 1.1).
// Each side runs five times, each time in a fresh process; both sides' files
// must be the same byte for byte (compared by a checksum).
//
//   bench_generation [ESCALA]      (default 10: over a million invoice items)
//   bench_generation --planos BANCO   (each statement's rows, work and plan on BANCO)
#include <sqlite3.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DatabaseCreation.h"
#include "DatabaseInstallation.h"
#include "DemoData.h"
#include "ErpRoutines.h"
#include "FunctionTable.h"
#include "GenerationRuns.h"
#include "Harness.h"
#include "OracleEngine.h"
#include "PositionalLayout.h"
#include "RecordWriters.h"
#include "SessionContext.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteValues.h"
#include "TextUtil.h"
#include "Translator.h"

namespace {

using bench::ChecksumAndRemove;
using bench::ColumnOf;
using bench::Integration;
using bench::Integrations;
using bench::OutputFile;
using bench::ParameterValue;
using generation::FileKind;
using generation::FileStep;

constexpr const char* kNativeLabel = "sqlite3_step + arquivos";

// ---- the measured side: the module's generation run, its settings beside the database ----

std::uint64_t ModuleRun(const Integration& integration, const std::string& file) {
    const std::filesystem::path database(file);
    return bench::ModuleRun(integration, database, database.parent_path() / session::Settings::kFileName);
}

// ---- the baseline: the same statements through sqlite3_step ----

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

// A statement of an ERP routine, with what the routines use of it.
class RoutineStatement : public data::EngineStatement {
public:
    RoutineStatement(sqlite3* db, std::shared_ptr<const engine::Translation> translation, StatementPtr stmt)
        : db_(db), translation_(std::move(translation)), stmt_(std::move(stmt)) {}

    int ParameterCount() const override { return static_cast<int>(translation_->parameters.size()); }
    std::string ParameterName(int index) const override {
        return translation_->parameters.at(static_cast<std::size_t>(index));
    }
    void Bind(int index, const data::Value& value) override {
        if (data::BindSqliteValue(stmt_.get(), index + 1, value, true) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    bool Step() override {
        const int rc = sqlite3_step(stmt_.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        return rc == SQLITE_ROW;
    }
    void Reset() override {
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }
    int ColumnCount() const override { return sqlite3_column_count(stmt_.get()); }
    data::ColumnInfo Column(int index) const override {
        data::ColumnInfo info;
        info.name = translation_->columns.at(static_cast<std::size_t>(index)).heading;
        return info;
    }
    void ReadColumn(int index, data::Value& into) const override {
        data::ReadSqliteColumn(stmt_.get(), index, false, true, into);
    }
    std::int64_t AffectedRows() const override { return 0; }

private:
    sqlite3* db_;
    std::shared_ptr<const engine::Translation> translation_;
    StatementPtr stmt_;
};

// A connection opened and set up as the engine opens its sessions (flags,
// pragmas, the engine's Oracle functions, the ERP's routines) without the
// engine's statement and data-set layers. It is also the session the ERP's
// routines run their own queries on (the stock balance does) and the
// catalogue the translator expands "*" with.
class NativeConnection : public data::EngineSession, public engine::SchemaCatalog {
public:
    explicit NativeConnection(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            Fail("ao abrir " + file);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        Exec("PRAGMA foreign_keys = ON");
        Exec("PRAGMA case_sensitive_like = ON");
        erp::RegisterErpRoutines(registry_);
        context_.db = db_;
        context_.registry = &registry_;
        context_.session = this;
        context_.clock = engine::LocalClock;
        context_.statementClock = context_.clock();
        context_.state.user = erp::kAdminUser;
        engine::RegisterOracleFunctions(context_);
        engine::RegisterRoutines(context_);
    }
    ~NativeConnection() override { sqlite3_close_v2(db_); }
    NativeConnection(const NativeConnection&) = delete;
    NativeConnection& operator=(const NativeConnection&) = delete;

    // An Oracle-dialect statement made ready for SQLite, translated once.
    std::shared_ptr<const engine::Translation> Translated(const std::string& oracleSql) {
        return cache_.Get(oracleSql, engine::SchemaStamp{}, registry_, *this);
    }

    StatementPtr PrepareNative(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            Fail("ao preparar");
        }
        return StatementPtr(stmt);
    }

    // SYSDATE stays the same for the whole of a statement, as in the engine.
    void StartStatement() { context_.statementClock = context_.clock(); }

    std::unique_ptr<data::EngineStatement> Prepare(const std::string& sql) override {
        auto translation = Translated(sql);
        StatementPtr stmt = PrepareNative(translation->sql);
        return std::make_unique<RoutineStatement>(db_, std::move(translation), std::move(stmt));
    }
    void BeginTransaction() override { Exec("BEGIN"); }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() override { Exec("ROLLBACK"); }
    std::string LastError() const override { return sqlite3_errmsg(db_); }

    std::vector<engine::CatalogColumn> Columns(const std::string& sqliteTable) override {
        const StatementPtr stmt = PrepareNative("select name, type from pragma_table_info(?1)");
        sqlite3_bind_text(stmt.get(), 1, sqliteTable.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<engine::CatalogColumn> columns;
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1))});
        if (columns.empty()) throw std::runtime_error("tabela inexistente: " + sqliteTable);
        return columns;
    }

    sqlite3* Handle() const { return db_; }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(std::string("em ") + sql);
    }
    [[noreturn]] void Fail(const std::string& where) const {
        throw std::runtime_error("SQLite " + where + ": " + (db_ ? sqlite3_errmsg(db_) : "sem memória"));
    }

    sqlite3* db_ = nullptr;
    engine::RoutineRegistry registry_;
    engine::TranslationCache cache_;
    engine::SessionContext context_;
};

// Whether the data set would read the column as a date: the engine's rule,
// the declared type first, else the type the translation inferred.
bool IsDateColumn(sqlite3_stmt* stmt, int column, const engine::Translation& translation) {
    if (const char* declared = sqlite3_column_decltype(stmt, column)) {
        const data::FieldType type = data::FieldTypeOfDeclared(declared);
        if (type != data::FieldType::Unknown) return type == data::FieldType::DateTime;
    }
    return translation.columns.at(static_cast<std::size_t>(column)).type == engine::ValueType::Date;
}

// A column's value in the module's delimited record: text cleaned, integers
// in digits, other numbers as the module writes them (its decimal
// separator), dates as the data set's text.
void AppendColumn(sqlite3_stmt* stmt, int column, bool isDate, std::string& line) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL: return;
        case SQLITE_TEXT:
            generation::AppendDelimitedText({reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))},
                                            line);
            return;
        case SQLITE_INTEGER:
            if (!isDate) {
                char buffer[24];
                line.append(buffer,
                            std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_int64(stmt, column)).ptr);
                return;
            }
            break;
        case SQLITE_FLOAT:
            if (!isDate) {
                generation::AppendFieldText(data::Value::Number(sqlite3_column_double(stmt, column)), line);
                return;
            }
            break;
        default: break;
    }
    data::Value value;
    data::ReadSqliteColumn(stmt, column, isDate, true, value);
    generation::AppendDelimitedValue(value, line);
}

// A positional field as the module writes it (a text through the module's
// own piece), a null (and an empty text, which the data set reads as null)
// as the field's null form, else blanks of its width.
void AppendPositional(sqlite3_stmt* stmt, int column, bool isDate, const generation::PositionalField& field,
                      std::string& line) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL: break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
            if (size == 0) break;
            generation::AppendPositionalText({text, size}, line);
            return;
        }
        case SQLITE_INTEGER:
            if (!isDate) {
                char buffer[24];
                line.append(buffer,
                            std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_int64(stmt, column)).ptr);
                return;
            }
            [[fallthrough]];
        default: {
            data::Value value;
            data::ReadSqliteColumn(stmt, column, isDate, true, value);
            generation::AppendPositionalValue(value, field, line);
            return;
        }
    }
    if (field.whenNull)
        line.append(field.whenNull);
    else
        line.append(static_cast<std::size_t>(field.width), ' ');
}

// The module's checks of a record's raw values (generation::LayoutChecker
// makes them on a data::Query), with the common cases read straight from
// SQLite.
bool Fits(generation::FieldLimit limit, sqlite3_stmt* stmt, int column, bool isDate) {
    using generation::FieldLimit;
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) return true;
    if (limit == FieldLimit::PostalCode && type == SQLITE_TEXT) return sqlite3_column_bytes(stmt, column) <= 8;
    if (limit != FieldLimit::PostalCode && (type == SQLITE_INTEGER || type == SQLITE_FLOAT))
        return generation::FitsField(limit, data::Value::Number(sqlite3_column_double(stmt, column)));
    data::Value value;
    data::ReadSqliteColumn(stmt, column, isDate, true, value);
    return value.IsNull() || generation::FitsField(limit, value);
}

// One record per row: the layout's fields, after the checks of the raw values.
void WritePositional(sqlite3_stmt* stmt, const engine::Translation& translation, const std::vector<bool>& dates,
                     const generation::PositionalLayout& layout, const std::string& fileName, OutputFile& out) {
    if (translation.columns.size() < layout.fields.size())
        throw std::runtime_error("a consulta tem menos colunas que o registro de " + fileName);
    struct Check {
        int column;
        generation::FieldLimit limit;
        const char* field;
    };
    std::vector<Check> checks;
    for (const generation::FieldCheck& check : layout.checks)
        checks.push_back({ColumnOf(translation, check.column), check.limit, check.field});
    std::vector<std::pair<int, const char*>> record;
    for (const auto& [column, label] : layout.record) record.emplace_back(ColumnOf(translation, column), label);

    const auto fail = [&](const Check& check) {
        std::string what = "arquivo " + fileName;
        for (const auto& [column, label] : record) {
            data::Value value;
            data::ReadSqliteColumn(stmt, column, false, true, value);
            what += std::string(", ") + label + " " + value.AsText();
        }
        throw std::runtime_error(what + ": o campo " + check.field + " não comporta o valor");
    };
    const std::size_t fields = layout.fields.size();
    std::string line;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (const Check& check : checks)
            if (!Fits(check.limit, stmt, check.column, dates[static_cast<std::size_t>(check.column)])) fail(check);
        line.clear();
        for (std::size_t f = 0; f < fields; ++f)
            AppendPositional(stmt, static_cast<int>(f), dates[f], layout.fields[f], line);
        out.Line(line);
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt)));
}

// One line per row, the values joined by ";".
void WriteDelimited(sqlite3_stmt* stmt, const std::vector<bool>& dates, OutputFile& out) {
    const int columns = sqlite3_column_count(stmt);
    std::string line;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line.push_back(';');
            AppendColumn(stmt, c, dates[static_cast<std::size_t>(c)], line);
        }
        out.Line(line);
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt)));
}

// Runs one statement of a file, bound as the data module binds it, and
// writes its rows.
void WriteRows(NativeConnection& connection, const Integration& integration, const FileStep& step,
               const std::string& fileName, OutputFile& out) {
    const auto translation = connection.Translated(step.text());
    const StatementPtr stmt = connection.PrepareNative(translation->sql);
    for (std::size_t i = 0; i < translation->parameters.size(); ++i)
        sqlite3_bind_double(stmt.get(), static_cast<int>(i) + 1,
                            ParameterValue(integration, step, translation->parameters[i]).AsNumber());
    std::vector<bool> dates;
    for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c)
        dates.push_back(IsDateColumn(stmt.get(), c, *translation));

    connection.StartStatement();
    if (const generation::PositionalLayout* layout = step.Positional())
        WritePositional(stmt.get(), *translation, dates, *layout, fileName, out);
    else
        WriteDelimited(stmt.get(), dates, out);
}

// Besides the files, the module's run also selects the integration (naming
// the files) and records its history row; the baseline writes the files
// only, under names of its own. The NeoGrid CADPROD, CADSITE and PDVS headers
// carry today's date (SYSDATE) on both sides, from the same local clock.
std::uint64_t NativeRun(const Integration& integration, const std::string& file) {
    const auto folder = std::filesystem::path(file).parent_path() / integration.nativeMode;
    std::filesystem::create_directories(folder);
    NativeConnection connection(file);
    bench::StartTiming();
    std::vector<std::filesystem::path> files;
    for (const FileKind* kind : integration.Files()) {
        const std::string name = std::string(kind->name) + ".txt";
        files.push_back(folder / name);
        OutputFile out(files.back());
        for (const FileStep& step : kind->steps) WriteRows(connection, integration, step, name, out);
        out.Close();
    }
    bench::StopTiming();
    return ChecksumAndRemove(files);
}

// ---- set-up and report ----

void SetIntegrationFolder(const std::filesystem::path& database, std::int32_t integration,
                          const std::filesystem::path& folder) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = ?1"
                       " where id_integracao_neogrid = ?2",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, folder.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, integration);
    const bool updated = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(db) == 1;
    const std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!updated)
        throw std::runtime_error("a pasta da integração " + std::to_string(integration) + " não foi trocada: " + error);
}

// The demo database of `escala` in a folder of its own; each integration
// writes its files into the folder of its module mode beside it.
std::filesystem::path CreateDemo(const std::filesystem::path& parent, int escala) {
    std::printf("criando o banco de demonstração na escala %d...\n", escala);
    std::fflush(stdout);
    const auto folder = parent / ("escala" + std::to_string(escala));
    app::InstallationOptions options;
    options.demo = true;
    options.escala = escala;
    std::filesystem::create_directories(folder);
    const std::filesystem::path database = app::InstallDatabase(folder / "erp.db", options).database;
    for (const Integration& integration : Integrations()) {
        std::filesystem::create_directories(folder / integration.moduleMode);
        SetIntegrationFolder(database, integration.id, folder / integration.moduleMode);
    }
    return database;
}

// A real ERP database carries planner statistics: once the rounds without
// them are done, ANALYZE gives them to the benchmark's database.
void Analyze(const std::string& database) {
    sqlite3* db = nullptr;
    const bool done = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string error = db ? sqlite3_errmsg(db) : "sem memória";
    sqlite3_close(db);
    if (!done) throw std::runtime_error("ANALYZE falhou em " + database + ": " + error);
}

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// "--planos BANCO": every statement of both runs, run as the data module
// binds it, with its rows, its time and SQLite's plan for it, to see how
// the planner treats the statements (with and without ANALYZE, say).
int PrintPlans(const std::string& file) {
    NativeConnection connection(file);
    for (const Integration& integration : Integrations())
        for (const FileKind* kind : integration.Files())
            for (std::size_t s = 0; s < kind->steps.size(); ++s) {
                const FileStep& step = kind->steps[s];
                const auto translation = connection.Translated(step.text());
                const StatementPtr stmt = connection.PrepareNative(translation->sql);
                for (std::size_t i = 0; i < translation->parameters.size(); ++i)
                    sqlite3_bind_double(stmt.get(), static_cast<int>(i) + 1,
                                        ParameterValue(integration, step, translation->parameters[i]).AsNumber());
                connection.StartStatement();
                int pages = 0, unused = 0;
                sqlite3_db_status(connection.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &pages, &unused, 1);
                const double start = ProcessorSeconds();
                long rows = 0;
                while (sqlite3_step(stmt.get()) == SQLITE_ROW) ++rows;
                const double seconds = ProcessorSeconds() - start;
                // Besides the processor time (less disturbed by other processes than the clock): the
                // instructions of SQLite's virtual machine and the pages read past its cache, the work of
                // the plan whatever else runs on the machine.
                const int steps = sqlite3_stmt_status(stmt.get(), SQLITE_STMTSTATUS_VM_STEP, 0);
                sqlite3_db_status(connection.Handle(), SQLITE_DBSTATUS_CACHE_MISS, &pages, &unused, 1);
                std::printf("\n%s %s, consulta %zu: %ld linhas em %.3f s de processador, %d passos, %d páginas lidas\n",
                            integration.Format(), kind->name, s + 1, rows, seconds, steps, pages);
                const StatementPtr plan = connection.PrepareNative("EXPLAIN QUERY PLAN " + translation->sql);
                // Each row names its parent; a child is printed below it, one level deeper.
                std::vector<std::pair<int, int>> levels;  // (id, depth) of the rows printed
                while (sqlite3_step(plan.get()) == SQLITE_ROW) {
                    const int id = sqlite3_column_int(plan.get(), 0), parent = sqlite3_column_int(plan.get(), 1);
                    int depth = 0;
                    for (const auto& [printed, level] : levels)
                        if (printed == parent) depth = level + 1;
                    levels.emplace_back(id, depth);
                    std::printf("%*s%s\n", 2 * depth + 2, "",
                                reinterpret_cast<const char*>(sqlite3_column_text(plan.get(), 3)));
                }
            }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--planos") try {
            return PrintPlans(argv[2]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
    const bench::GenerationBenchmark benchmark{
        kNativeLabel, NativeRun, ModuleRun,
        [](int escala, const std::filesystem::path& folder) { return CreateDemo(folder, escala).string(); }, Analyze,
        // An embedded database: no server, no statements written for one.
        nullptr, nullptr, nullptr};
    return bench::GenerationMain(argc, argv, benchmark);
}
