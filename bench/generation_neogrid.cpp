// Generates the NeoGrid files of the demo's integration 1 (layout "N",
// company 1) over the demo's three months, with the sell-out summary, and
// reports in one run:
//  - time, at escala N: the generation run (TF_IntegracaoNeoGridDataModule::
//    gerar_arquivos) against a plain sqlite3_step loop that runs the same
//    translated statements on a connection set up as the engine's and writes
//    the same bytes (target: at most 1.2);
//  - memory: the generation's peak resident memory at escala N against
//    escala 1 (target: at most 1.5).
// Each side runs five times, each time in a fresh process; both sides' files
// must be the same byte for byte (compared by a checksum).
//
//   bench_generation_neogrid [ESCALA]      (default 10: over a million invoice items)
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "Harness.h"
#include "ModuleSession.h"
#include "OracleEngine.h"
#include "RecordWriters.h"
#include "SessionContext.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteValues.h"
#include "Statements.h"
#include "TextUtil.h"
#include "Translator.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace {

constexpr std::int32_t kIntegration = 1;
constexpr double kTimeTarget = 1.2;
constexpr double kMemoryTarget = 1.5;
// Where each side writes its files, beside the database.
constexpr const char* kModuleFolder = "modulo";
constexpr const char* kNativeFolder = "nativo";
constexpr const char* kNativeLabel = "sqlite3_step + arquivos";
constexpr const char* kModuleLabel = "geração NeoGrid";

// ---- the run's files ----

using StatementText = std::string (*)();

struct RunFile {
    const char* name;
    std::vector<StatementText> statements;
};

// The files of a NeoGrid run with the summary, in the order the run writes
// them, each with its statements in order.
const std::vector<RunFile>& RunFiles() {
    namespace s = generation::statements;
    static const std::vector<RunFile> files = {
        {"CADPROD", {s::Q_Cabecalho, s::Q_Produto, s::Q_Fim}},
        {"CADSITE", {s::Q_Cabecalho, s::Q_CDS, s::Q_Fim}},
        {"POSESTQ", {s::Q_CabecalhoMovimento, s::Q_PosicaoEstoque, s::Q_Fim}},
        {"SELLOUT", {s::Q_CabecalhoMovimento, s::Q_Vendas, s::Q_Fim}},
        {"PDVS", {s::Q_Cabecalho, s::Q_Clientes, s::Q_Fim}},
        {"SELLOUTALL", {s::Q_ResumoVendas}},
    };
    return files;
}

// The run's parameters as the data module binds them: numbers, and dates
// without their time of day.
double ParameterValue(const std::string& name) {
    if (data::EqualsIgnoreCase(name, "id_integracao_neogrid")) return kIntegration;
    if (data::EqualsIgnoreCase(name, "data_inicial")) return std::trunc(erp::DemoPeriodStart());
    if (data::EqualsIgnoreCase(name, "data_final")) return std::trunc(erp::DemoPeriodEnd());
    throw std::runtime_error("parâmetro inesperado: " + name);
}

// The bytes of every file, in order. Both sides read their files back the
// same way, so equal sums mean equal bytes.
std::uint64_t ChecksumOfFiles(const std::vector<std::filesystem::path>& files) {
    bench::Checksum sum;
    std::vector<char> block(1 << 16);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("não foi possível ler " + file.string());
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            sum.Field(block.data(), static_cast<std::size_t>(in.gcount()));
        sum.EndRow();
    }
    return sum.Value();
}

// ---- the measured side: the module's generation run ----

std::uint64_t ModuleRun(const std::string& file) {
    const std::filesystem::path database(file);
    // Opening the session (logon and role, each an Argon2 hash of 64 MiB) is
    // the host's doing, once per session, and stays out of time and peak.
    const app::ModuleSession session(database, database.parent_path() / session::Settings::kFileName);
    bench::StartTiming();
    generation::TF_IntegracaoNeoGridDataModule dataModule;
    dataModule.gerar_arquivos(kIntegration, erp::DemoPeriodStart(), erp::DemoPeriodEnd(), true, true);
    bench::StopTiming();

    const auto& outcomes = dataModule.Resultados();
    if (outcomes.size() != 1) throw std::runtime_error("a integração 1 não foi processada");
    if (!outcomes[0].Succeeded())
        throw std::runtime_error("a geração falhou: " + outcomes[0].mensagem + outcomes[0].historyError);
    std::vector<std::filesystem::path> files;
    for (const auto& written : outcomes[0].files) files.push_back(written.path);
    if (files.size() != RunFiles().size()) throw std::runtime_error("a geração não gravou todos os arquivos");
    return ChecksumOfFiles(files);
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

// One exchange file written as the module writes it: UTF-8 byte-order mark,
// CR LF after every line, 64 KiB blocks, synced before it is closed.
class OutputFile {
public:
    explicit OutputFile(const std::filesystem::path& path)
        : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
        if (fd_ < 0) throw std::runtime_error("não foi possível criar " + path.string());
        buffer_.reserve(kFlushAt + 4096);
        buffer_.append("\xEF\xBB\xBF");
    }
    ~OutputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Line(std::string_view line) {
        buffer_.append(line);
        buffer_.append("\r\n");
        if (buffer_.size() >= kFlushAt) Flush();
    }

    void Close() {
        Flush();
        const int fd = std::exchange(fd_, -1);
        const bool synced = ::fsync(fd) == 0;
        if (::close(fd) != 0 || !synced) throw std::runtime_error("não foi possível gravar " + path_.string());
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    void Flush() {
        for (std::size_t done = 0; done < buffer_.size();) {
            const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (written < 0) throw std::runtime_error("não foi possível gravar " + path_.string());
            done += static_cast<std::size_t>(written);
        }
        buffer_.clear();
    }

    std::filesystem::path path_;
    int fd_;
    std::string buffer_;
};

// The format has no escaping: the module drops ";", CR and LF from text.
void AppendCleaned(std::string_view text, std::string& line) {
    if (text.find_first_of(";\r\n") == std::string_view::npos) {
        line.append(text);
        return;
    }
    for (const char c : text)
        if (c != ';' && c != '\r' && c != '\n') line.push_back(c);
}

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
            AppendCleaned({reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))},
                          line);
            return;
        case SQLITE_INTEGER:
            if (!isDate) {
                char buffer[24];
                line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, sqlite3_column_int64(stmt, column)).ptr);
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
    AppendCleaned(value.AsText(), line);
}

// Runs one statement of a file and writes a line per row.
void WriteRows(NativeConnection& connection, const std::string& oracleSql, OutputFile& out) {
    const auto translation = connection.Translated(oracleSql);
    const StatementPtr stmt = connection.PrepareNative(translation->sql);
    for (std::size_t i = 0; i < translation->parameters.size(); ++i)
        sqlite3_bind_double(stmt.get(), static_cast<int>(i) + 1, ParameterValue(translation->parameters[i]));
    const int columns = sqlite3_column_count(stmt.get());
    std::vector<bool> dates;
    for (int c = 0; c < columns; ++c) dates.push_back(IsDateColumn(stmt.get(), c, *translation));

    connection.StartStatement();
    std::string line;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line.push_back(';');
            AppendColumn(stmt.get(), c, dates[static_cast<std::size_t>(c)], line);
        }
        out.Line(line);
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(connection.Handle()));
}

// Besides the files, the module's run also selects the integration and
// records its history row; the baseline writes the files only. The CADPROD,
// CADSITE and PDVS headers carry today's date (SYSDATE) on both sides, from
// the same local clock.
std::uint64_t NativeRun(const std::string& file) {
    const auto folder = std::filesystem::path(file).parent_path() / kNativeFolder;
    std::filesystem::create_directories(folder);
    NativeConnection connection(file);
    bench::StartTiming();
    std::vector<std::filesystem::path> files;
    for (const RunFile& runFile : RunFiles()) {
        files.push_back(folder / (std::string(runFile.name) + ".txt"));
        OutputFile out(files.back());
        for (const StatementText statement : runFile.statements) WriteRows(connection, statement(), out);
        out.Close();
    }
    bench::StopTiming();
    return ChecksumOfFiles(files);
}

// ---- set-up and report ----

void SetIntegrationFolder(const std::filesystem::path& database, const std::filesystem::path& folder) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = ?1"
                       " where id_integracao_neogrid = ?2",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, folder.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, kIntegration);
    const bool updated = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_changes(db) == 1;
    const std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!updated) throw std::runtime_error("a pasta da integração 1 não foi trocada: " + error);
}

// The demo database of `escala` in a folder of its own; integration 1
// writes its files into "modulo" beside it.
std::filesystem::path CreateDemo(const std::filesystem::path& parent, int escala) {
    std::printf("criando o banco de demonstração na escala %d...\n", escala);
    std::fflush(stdout);
    const auto folder = parent / ("escala" + std::to_string(escala));
    std::filesystem::create_directories(folder / kModuleFolder);
    app::InstallationOptions options;
    options.demo = true;
    options.escala = escala;
    const std::filesystem::path database = app::InstallDatabase(folder / "erp.db", options).database;
    SetIntegrationFolder(database, folder / kModuleFolder);
    return database;
}

const char* Verdict(double ratio, double target) { return ratio <= target ? "atendida" : "NÃO atendida"; }

// A label padded to `width` characters (printf pads bytes, and the labels
// are UTF-8).
std::string Padded(std::string label, std::size_t width) {
    std::size_t characters = 0;
    for (const char c : label) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < width) label.append(width - characters, ' ');
    return label;
}

void Report(int escala, const bench::Measure& native, const bench::Measure& module, const bench::Measure& atOne) {
    std::printf("\nescala %d, integração %d, melhor de 5 (cada execução num processo novo):\n", escala, kIntegration);
    std::printf("  %s %8.3f s, pico %7ld KiB (processo: %ld KiB)\n", Padded(kNativeLabel, 24).c_str(),
                native.seconds, native.timedPeakKib, native.peakKib);
    std::printf("  %s %8.3f s, pico %7ld KiB (processo, com a abertura da sessão: %ld KiB)\n",
                Padded(kModuleLabel, 24).c_str(), module.seconds, module.timedPeakKib, module.peakKib);
    std::printf("  soma de verificação dos arquivos %016" PRIx64 " (iguais)\n", module.checksum);
    const double time = module.seconds / native.seconds;
    std::printf("tempo:   razão %.2f (meta: no máximo %.1f): %s\n", time, kTimeTarget, Verdict(time, kTimeTarget));

    const double memory = static_cast<double>(module.timedPeakKib) / static_cast<double>(atOne.timedPeakKib);
    std::printf("memória: pico da geração NeoGrid %ld KiB na escala %d, %ld KiB na escala 1 (%.3f s)\n",
                module.timedPeakKib, escala, atOne.timedPeakKib, atOne.seconds);
    std::printf("         razão %.2f (meta: no máximo %.1f): %s\n", memory, kMemoryTarget,
                Verdict(memory, kMemoryTarget));
    std::printf("         (processo inteiro: %ld KiB e %ld KiB, razão %.2f)\n", module.peakKib, atOne.peakKib,
                static_cast<double>(module.peakKib) / static_cast<double>(atOne.peakKib));
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Side native{kNativeFolder, kNativeLabel, NativeRun};
    const bench::Side module{kModuleFolder, kModuleLabel, ModuleRun};
    if (const int status = bench::RunChild(argc, argv, {&native, &module}); status >= 0) return status;
    const int escala = argc > 1 ? std::atoi(argv[1]) : 10;
    if (argc > 2 || escala < 1) {
        std::fprintf(stderr, "uso: %s [ESCALA]   (ESCALA >= 1; padrão 10)\n", argv[0]);
        return 2;
    }
    try {
        const bench::TemporaryFolder folder;
        const std::filesystem::path large = CreateDemo(folder.Path(), escala);
        const std::filesystem::path small = escala == 1 ? large : CreateDemo(folder.Path(), 1);
        const std::vector<bench::Measure> timed = bench::Rounds({&native, &module}, large.string());
        if (timed[0].checksum != timed[1].checksum) {
            std::fprintf(stderr, "os arquivos diferem: soma %016" PRIx64 " (%s) e %016" PRIx64 " (%s)\n",
                         timed[0].checksum, native.label, timed[1].checksum, module.label);
            return 1;
        }
        const bench::Measure atOne = escala == 1 ? timed[1] : bench::Rounds({&module}, small.string())[0];
        Report(escala, timed[0], timed[1], atOne);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
