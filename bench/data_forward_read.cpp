// Reads 1,000,000 rows of 20 columns once through the data set's forward-only
// mode and once through a plain sqlite3_step loop over the same statement, in
// the same run, and reports the time ratio (target: at most 1.3) and the peak
// memory of each. Each reading runs in a fresh process so that its peak
// memory is its own.
//
//   bench_data_forward_read [ROWS]
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Query.h"
#include "SqliteEngine.h"

extern char** environ;

namespace {

const char* const kStatement = "select * from movimento";
constexpr int kColumns = 20;

void CreateDatabase(const std::string& file, long rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string ddl = "create table movimento (";
    std::string select = "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                         std::to_string(rows) + ") insert into movimento select ";
    for (int c = 0; c < kColumns; ++c) {
        const std::string sep = c ? ", " : "";
        switch (c % 4) {
            case 0: ddl += sep + "c" + std::to_string(c) + " number(10)"; select += sep + "i * " + std::to_string(c + 1); break;
            case 1: ddl += sep + "c" + std::to_string(c) + " number(15,2)"; select += sep + "i * 0.01 + " + std::to_string(c); break;
            case 2: ddl += sep + "c" + std::to_string(c) + " varchar2(40)"; select += sep + "'PRODUTO ' || i"; break;
            default: ddl += sep + "c" + std::to_string(c) + " date"; select += sep + "45000 + i % 365"; break;
        }
    }
    ddl += ")";
    select += " from n";
    for (const std::string& sql : {ddl, select}) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "falha ao criar a base de teste: %s\n", error);
            std::exit(2);
        }
    }
    sqlite3_close(db);
}

// Touches every value so that neither reading can skip work.
double NativeRead(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kStatement, -1, &stmt, nullptr);
    double checksum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < kColumns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: checksum += static_cast<double>(sqlite3_column_int64(stmt, c)); break;
                case SQLITE_FLOAT: checksum += sqlite3_column_double(stmt, c); break;
                case SQLITE_TEXT: {
                    const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
                    checksum += static_cast<double>(text.size());
                    break;
                }
                default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return checksum;
}

double DataSetRead(const std::string& file) {
    data::Connection connection(std::make_shared<data::SqliteEngine>());
    connection.SetDatabase(file);
    data::Query query(connection, "Bench");
    query.SetUnidirectional(true);
    query.SetSQLText(kStatement);
    query.Open();
    std::vector<data::Field*> fields;
    for (int c = 0; c < query.FieldCount(); ++c) fields.push_back(&query.Fields(c));
    double checksum = 0;
    for (; !query.Eof(); query.Next()) {
        for (const data::Field* field : fields) {
            const data::Value& value = field->GetValue();
            switch (value.Kind()) {
                case data::ValueKind::Integer: checksum += static_cast<double>(value.AsInteger()); break;
                case data::ValueKind::Number:
                case data::ValueKind::DateTime: checksum += value.AsNumber(); break;
                case data::ValueKind::Text: checksum += static_cast<double>(value.TextRef().size()); break;
                default: break;
            }
        }
    }
    return checksum;
}

// Peak resident memory of this process (VmHWM). Not getrusage: a spawned
// child's ru_maxrss starts from its parent's peak.
long PeakKib() {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long peak = 0;
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
    if (status) std::fclose(status);
    return peak;
}

// Child process: one reading; prints "seconds peak_kib checksum".
int RunOne(const std::string& mode, const std::string& file) {
    const auto start = std::chrono::steady_clock::now();
    const double checksum = mode == "native" ? NativeRead(file) : DataSetRead(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %ld %.0f\n", seconds, PeakKib(), checksum);
    return 0;
}

struct Measure {
    double seconds;
    long peakKib;
    double checksum;
};

Measure Spawn(const std::string& mode, const std::string& file) {
    const std::string out = file + "." + mode + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv = {self.data(), const_cast<char*>("--one"), const_cast<char*>(mode.c_str()),
                               const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) std::exit(2);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    Measure m{};
    FILE* f = std::fopen(out.c_str(), "r");
    if (!f || std::fscanf(f, "%lf %ld %lf", &m.seconds, &m.peakKib, &m.checksum) != 3) {
        std::fprintf(stderr, "leitura %s falhou\n", mode.c_str());
        std::exit(2);
    }
    std::fclose(f);
    std::filesystem::remove(out);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--one") return RunOne(argv[2], argv[3]);
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() / ("bench-data-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "bench.db").string();
    std::printf("criando %ld linhas de %d colunas...\n", rows, kColumns);
    CreateDatabase(file, rows);

    Measure best[2] = {{1e9, 0, 0}, {1e9, 0, 0}};
    const char* modes[2] = {"native", "dataset"};
    for (int round = 0; round < 3; ++round) {
        for (int m = 0; m < 2; ++m) {
            const Measure measure = Spawn(modes[m], file);
            if (measure.seconds < best[m].seconds) best[m].seconds = measure.seconds;
            best[m].peakKib = std::max(best[m].peakKib, measure.peakKib);
            best[m].checksum = measure.checksum;
        }
    }
    std::filesystem::remove_all(folder);
    if (best[0].checksum != best[1].checksum) {
        std::fprintf(stderr, "as leituras diferem: %.0f e %.0f\n", best[0].checksum, best[1].checksum);
        return 1;
    }
    const double ratio = best[1].seconds / best[0].seconds;
    std::printf("sqlite3_step:        %.3f s, pico %ld KiB\n", best[0].seconds, best[0].peakKib);
    std::printf("leitura unidirecional: %.3f s, pico %ld KiB\n", best[1].seconds, best[1].peakKib);
    std::printf("razão: %.2f (meta: no máximo 1.3)\n", ratio);
    return 0;
}
