/*
 * Measures each side in a process of its own and keeps the best figures of several rounds. Rounds
 * calls Spawn, which starts this same program again with "--one MODE FILE"; in that child RunChild
 * picks the side, and RunOne runs it and prints one line of figures that Spawn reads back from a
 * file. StartTiming and StopTiming record into the process-wide `timing`, which RunOne consults
 * once the side returns. A main built on these must call RunChild first, or a child would start a
 * benchmark itself.
 */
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
#include <fstream>
#include <optional>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Best of five: this machine's timings vary from run to run.
constexpr int kRounds = 5;

// Peak resident memory of this process image (VmHWM). Not getrusage's
// ru_maxrss: a spawned child's figure starts at its parent's peak.
long PeakKib() {
    // The number follows the 6 characters of "VmHWM:"; atol skips the blanks and stops at the
    // unit. The result is -1 when the file or the line isn't there.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Brings VmHWM down to the current resident size. Where the kernel refuses,
// the peak keeps counting the set-up: the figure errs on the high side.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The timed part of the side running in this (child) process.
struct Timing {
    // Empty when the side never calls StartTiming() or StopTiming(); RunOne then falls back to its
    // own clock readings.
    std::optional<Clock::time_point> start, stop;
    long peakBeforeStart = 0;  // the set-up's peak, before ResetPeak()
    long peakAtStop = -1;
};
// Never reset, because a child process runs a single side and exits.
Timing timing;

int RunOne(const Side& side, const std::string& file) {
    try {
        const auto begin = Clock::now();
        const std::uint64_t checksum = side.read(file);
        const auto end = Clock::now();
        const double seconds =
            std::chrono::duration<double>(timing.stop.value_or(end) - timing.start.value_or(begin)).count();
        // The kernel refreshes VmHWM lazily: a later reading can come out
        // lower than one taken while the memory was still held.
        const long peak = std::max({PeakKib(), timing.peakBeforeStart, timing.peakAtStop});
        // Without StopTiming() there is no separate reading, and the timed peak equals that of the
        // whole process.
        const long timedPeak = timing.peakAtStop >= 0 ? timing.peakAtStop : peak;
        // Spawn's fscanf expects these four numbers in this order at the start of the output, so a
        // side must print nothing to stdout before them.
        std::printf("%.6f %ld %ld %" PRIu64 "\n", seconds, peak, timedPeak, checksum);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", side.mode, error.what());
        return 2;
    }
}

Measure Spawn(const Side& side, const std::string& file) {
    // The mode keeps the names apart: "bench.db" read by side "native" gives
    // "bench.db.native.out", next to the data.
    const std::string out = file + "." + side.mode + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Resolves the running executable itself, so it doesn't depend on how argv[0] was typed or on
    // the current folder.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // posix_spawn takes non-const char pointers, so the arguments are copied into strings that
    // live until the call is made.
    std::string mode = side.mode, data = file, one = "--one";
    std::vector<char*> argv = {self.data(), one.data(), mode.data(), data.data(), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned) waitpid(pid, &status, 0);
    Measure m;
    FILE* f = std::fopen(out.c_str(), "r");
    // Every condition must hold: the child started, exited normally with 0 and wrote all four
    // figures. A failure is thrown only after the output file has been closed and removed.
    const bool read = spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 && f &&
                      std::fscanf(f, "%lf %ld %ld %" SCNu64, &m.seconds, &m.peakKib, &m.timedPeakKib, &m.checksum) == 4;
    if (f) std::fclose(f);
    std::filesystem::remove(out);
    if (!read) throw std::runtime_error(std::string("a leitura '") + side.mode + "' falhou");
    return m;
}

}  // namespace

void StartTiming() {
    timing.peakBeforeStart = PeakKib();
    ResetPeak();
    timing.start = Clock::now();
}

void StopTiming() {
    timing.stop = Clock::now();
    timing.peakAtStop = PeakKib();
}

std::vector<Measure> Rounds(const std::vector<const Side*>& sides, const std::string& file,
                            const ServerTempBytes& tempBytes) {
    // A fresh Measure has 1e300 seconds and peaks of 0, so the first round replaces them without a
    // special case.
    std::vector<Measure> best(sides.size());
    for (int round = 0; round < kRounds; ++round) {
        // Sides take turns within a round, so a slow spell of the machine tends to touch all of
        // them and not just one.
        for (std::size_t s = 0; s < sides.size(); ++s) {
            const std::int64_t tempBefore = tempBytes ? tempBytes() : 0;
            const Measure m = Spawn(*sides[s], file);
            // The counter is a running total, so a run's share is the difference: 500 before and
            // 800 after make 300. The children run one at a time, which keeps their shares apart.
            if (tempBytes) best[s].serverTempBytes = std::max(best[s].serverTempBytes, tempBytes() - tempBefore);
            // Round 0 has no earlier sum to compare with.
            if (round > 0 && m.checksum != best[s].checksum)
                throw std::runtime_error(std::string("a leitura '") + sides[s]->mode +
                                         "' deu somas diferentes de uma rodada para outra");
            // Time keeps its lowest value but memory its highest, so the two may come from
            // different rounds.
            best[s].seconds = std::min(best[s].seconds, m.seconds);
            best[s].peakKib = std::max(best[s].peakKib, m.peakKib);
            best[s].timedPeakKib = std::max(best[s].timedPeakKib, m.timedPeakKib);
            best[s].checksum = m.checksum;
        }
    }
    return best;
}

int RunChild(int argc, char** argv, const std::vector<const Side*>& sides) {
    if (argc != 4 || std::string(argv[1]) != "--one") return -1;
    // Building a std::string makes this compare the text; two char pointers would compare
    // addresses.
    for (const Side* side : sides)
        if (argv[2] == std::string(side->mode)) return RunOne(*side, argv[3]);
    std::fprintf(stderr, "modo desconhecido: %s\n", argv[2]);
    return 2;
}

const char* Verdict(double ratio, double target) { return ratio <= target ? "atendida" : "NÃO atendida"; }

TemporaryFolder::TemporaryFolder()
    : path_(std::filesystem::temp_directory_path() / ("bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code is used because an exception must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

int Main(int argc, char** argv, const std::function<void(const std::string&, long)>& create, const Side& baseline,
         const Side& measured, double target) {
    const std::vector<const Side*> sides = {&baseline, &measured};
    if (const int status = RunChild(argc, argv, sides); status >= 0) return status;
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::vector<Measure> best;
    {
        // The block ends the folder's life before the report; only the figures in `best` are
        // needed from there on.
        const TemporaryFolder folder;
        const std::string file = (folder.Path() / "bench.db").string();
        std::printf("criando %ld linhas...\n", rows);
        create(file, rows);
        try {
            best = Rounds(sides, file);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
    }
    if (best[0].checksum != best[1].checksum) {
        std::fprintf(stderr, "os resultados diferem: soma %016" PRIx64 " (%s) e %016" PRIx64 " (%s)\n",
                     best[0].checksum, baseline.label, best[1].checksum, measured.label);
        return 1;
    }
    for (int s = 0; s < 2; ++s)
        std::printf("%-24s %.3f s, pico %ld KiB\n", sides[s]->label, best[s].seconds, best[s].peakKib);
    std::printf("soma de verificação %016" PRIx64 " (iguais)\n", best[0].checksum);
    // The divisor is the baseline: 2.6 s measured against 2.0 s gives 1.30. The ratio doesn't
    // affect the exit status, while differing checksums return 1.
    std::printf("razão: %.2f (meta: no máximo %.1f)\n", best[1].seconds / best[0].seconds, target);
    return 0;
}

}  // namespace bench
