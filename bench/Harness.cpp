#include "Harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace bench {

namespace {

// Best of five: this machine's timings vary from run to run.
constexpr int kRounds = 5;

struct Measure {
    double seconds = 1e300;
    long peakKib = 0;
    std::uint64_t checksum = 0;
};

// Peak resident memory of this process image (VmHWM). Not getrusage's
// ru_maxrss: a spawned child's figure starts at its parent's peak.
long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int RunOne(const Side& side, const std::string& file) {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t checksum = side.read(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %ld %" PRIu64 "\n", seconds, PeakKib(), checksum);
    return 0;
}

Measure Spawn(const Side& side, const std::string& file) {
    const std::string out = file + "." + side.mode + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string mode = side.mode, data = file, one = "--one";
    std::vector<char*> argv = {self.data(), one.data(), mode.data(), data.data(), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned) waitpid(pid, &status, 0);
    Measure m;
    FILE* f = std::fopen(out.c_str(), "r");
    const bool read = spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 && f &&
                      std::fscanf(f, "%lf %ld %" SCNu64, &m.seconds, &m.peakKib, &m.checksum) == 3;
    if (f) std::fclose(f);
    std::filesystem::remove(out);
    if (!read) {
        std::fprintf(stderr, "a leitura '%s' falhou\n", side.mode);
        std::exit(2);
    }
    return m;
}

}  // namespace

int Main(int argc, char** argv, const std::function<void(const std::string&, long)>& create, const Side& baseline,
         const Side& measured, double target) {
    if (argc == 4 && std::string(argv[1]) == "--one") {
        for (const Side* side : {&baseline, &measured})
            if (argv[2] == std::string(side->mode)) return RunOne(*side, argv[3]);
        std::fprintf(stderr, "modo desconhecido: %s\n", argv[2]);
        return 2;
    }
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() / ("bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "bench.db").string();
    std::printf("criando %ld linhas...\n", rows);
    create(file, rows);

    Measure best[2];
    const Side* sides[2] = {&baseline, &measured};
    for (int round = 0; round < kRounds; ++round) {
        for (int s = 0; s < 2; ++s) {
            const Measure m = Spawn(*sides[s], file);
            best[s].seconds = std::min(best[s].seconds, m.seconds);
            best[s].peakKib = std::max(best[s].peakKib, m.peakKib);
            best[s].checksum = m.checksum;
        }
    }
    std::filesystem::remove_all(folder);
    if (best[0].checksum != best[1].checksum) {
        std::fprintf(stderr, "os resultados diferem: soma %016" PRIx64 " (%s) e %016" PRIx64 " (%s)\n",
                     best[0].checksum, baseline.label, best[1].checksum, measured.label);
        return 1;
    }
    for (int s = 0; s < 2; ++s)
        std::printf("%-24s %.3f s, pico %ld KiB\n", sides[s]->label, best[s].seconds, best[s].peakKib);
    std::printf("soma de verificação %016" PRIx64 " (iguais)\n", best[0].checksum);
    std::printf("razão: %.2f (meta: no máximo %.1f)\n", best[1].seconds / best[0].seconds, target);
    return 0;
}

}  // namespace bench
