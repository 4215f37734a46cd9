/*
 * Runs a generation benchmark from the command line to the verdicts: it lists the sides of each
 * integration, lets RunChild take over when the process is a child, and otherwise measures the
 * sides in fresh processes and prints the report. GenerationMain owns the sides and the mode
 * strings they point to, and MeasureAndReport works on pointers into them. Results travel as flat
 * vectors with two or three entries per integration, an order that both functions must keep alike.
 * An integration whose checksums disagree gets an error line in place of its ratios and turns the
 * exit status into 1.
 */
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "GenerationRuns.h"

namespace bench {

namespace {

// Upper bounds for Verdict, which also accepts a ratio equal to the bound: 1.2 s for the module
// against 1.0 s for the other side still meets the time target.
constexpr double kTimeTarget = 1.2;
constexpr double kMemoryTarget = 1.5;
constexpr double kStatisticsTarget = 1.1;
constexpr double kTempBytesTarget = 1.2;

// A label padded to `width` characters (printf pads bytes, and the labels
// are UTF-8).
std::string Padded(std::string label, std::size_t width) {
    // In UTF-8 a continuation byte has the form 10xxxxxx, so masking it with 0xC0 gives 0x80 and
    // it isn't counted. "geração" has 9 bytes but 7 characters, and at width 24 it gains 17
    // spaces. A label already at or over the width comes back unchanged.
    std::size_t characters = 0;
    for (const char c : label) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < width) label.append(width - characters, ' ');
    return label;
}

// What the rounds measured of one integration.
struct Measures {
    Measure baseline, module, atOne;
    // Both pointers refer to elements of vectors held by MeasureAndReport, so a Measures must not
    // outlive them. Null means that side was not run, and the report leaves its lines out.
    const Measure* analyzed = nullptr;     // with the planner's statistics, when the benchmark gives them
    const Measure* handWritten = nullptr;  // the statements written by hand, when the benchmark has them
};

void ReportMemory(const Integration& integration, int escala, const Measure& module, const Measure& atOne) {
    // The verdict rests on the peak of the timed part alone; the whole-process ratio printed last
    // has no target. With 30000 KiB at this escala and 24000 KiB at escala 1 the ratio is 1.25,
    // within the target.
    const double memory = static_cast<double>(module.timedPeakKib) / static_cast<double>(atOne.timedPeakKib);
    std::printf("memória: pico da %s %ld KiB na escala %d, %ld KiB na escala 1 (%.3f s)\n", integration.moduleLabel,
                module.timedPeakKib, escala, atOne.timedPeakKib, atOne.seconds);
    std::printf("         razão %.2f (meta: no máximo %.1f): %s\n", memory, kMemoryTarget,
                Verdict(memory, kMemoryTarget));
    std::printf("         (processo inteiro: %ld KiB e %ld KiB, razão %.2f)\n", module.peakKib, atOne.peakKib,
                static_cast<double>(module.peakKib) / static_cast<double>(atOne.peakKib));
}

// The module against the statements written by hand: time and the server's temporary bytes.
void ReportHandWritten(const Integration& integration, const char* label, const Measures& m) {
    // Dereferenced without a test: Report calls this only when handWritten is not null.
    const Measure& native = *m.handWritten;
    const double time = m.module.seconds / native.seconds;
    std::printf("tempo:   razão %s / %s %.2f (meta: no máximo %.1f): %s\n", integration.moduleLabel, label, time,
                kTimeTarget, Verdict(time, kTimeTarget));
    std::printf("bytes temporários no servidor: %s %" PRId64 ", %s %" PRId64, integration.moduleLabel,
                m.module.serverTempBytes, label, native.serverTempBytes);
    // A hand-written side that wrote 0 bytes can't be a divisor, so the counts are compared
    // directly instead: the module then meets the target only if it wrote none either.
    if (native.serverTempBytes > 0) {
        const double bytes =
            static_cast<double>(m.module.serverTempBytes) / static_cast<double>(native.serverTempBytes);
        std::printf(", razão %.2f (meta: no máximo %.1f): %s\n", bytes, kTempBytesTarget,
                    Verdict(bytes, kTempBytesTarget));
    } else {
        std::printf(" (meta: o módulo sem mais que o escrito à mão): %s\n",
                    m.module.serverTempBytes <= native.serverTempBytes ? "atendida" : "NÃO atendida");
    }
}

// Expects measures whose checksums have already been compared, since it prints the module's sum
// alone and declares the files equal.
void Report(const Integration& integration, int escala, const GenerationBenchmark& benchmark, const Measures& m) {
    const char* baselineLabel = benchmark.baselineLabel;
    std::printf("\n%s: integração %d (layout \"%s\"), escala %d, melhor de 5 (cada execução num processo novo):\n",
                integration.Format(), integration.id, integration.layoutCode, escala);
    std::printf("  %s %8.3f s, pico %7ld KiB (processo: %ld KiB)\n", Padded(baselineLabel, 24).c_str(),
                m.baseline.seconds, m.baseline.timedPeakKib, m.baseline.peakKib);
    std::printf("  %s %8.3f s, pico %7ld KiB (processo, com a abertura da sessão: %ld KiB)\n",
                Padded(integration.moduleLabel, 24).c_str(), m.module.seconds, m.module.timedPeakKib, m.module.peakKib);
    if (m.handWritten)
        std::printf("  %s %8.3f s, pico %7ld KiB (processo: %ld KiB)\n", Padded(benchmark.handWrittenLabel, 24).c_str(),
                    m.handWritten->seconds, m.handWritten->timedPeakKib, m.handWritten->peakKib);
    std::printf("  soma de verificação dos arquivos %016" PRIx64 " (iguais)\n", m.module.checksum);
    // A count of -1 means no server counter was read. Zero is a real reading and is printed.
    if (m.module.serverTempBytes >= 0) {
        std::printf("  bytes temporários no servidor (o máximo de uma execução): %s %" PRId64 ", %s %" PRId64 "\n",
                    baselineLabel, m.baseline.serverTempBytes, integration.moduleLabel, m.module.serverTempBytes);
    }
    const double time = m.module.seconds / m.baseline.seconds;
    std::printf("tempo:   razão %.2f (meta: no máximo %.1f): %s\n", time, kTimeTarget, Verdict(time, kTimeTarget));
    if (m.handWritten) ReportHandWritten(integration, benchmark.handWrittenLabel, m);
    if (m.analyzed) {
        // Here the module's plain run is the divisor, so a value under 1 means the statistics made
        // it faster: 2.1 s with them against 2.0 s without gives 1.05.
        const double statistics = m.analyzed->seconds / m.module.seconds;
        std::printf("ANALYZE: %s %.3f s com as estatísticas do planejador, os mesmos arquivos\n",
                    integration.moduleLabel, m.analyzed->seconds);
        std::printf("         razão %.2f sobre o tempo sem elas (meta: no máximo %.1f): %s\n", statistics,
                    kStatisticsTarget, Verdict(statistics, kStatisticsTarget));
    }
    ReportMemory(integration, escala, m.module, m.atOne);
}

// Every side's rounds, then the report of each integration whose files agree.
int MeasureAndReport(const GenerationBenchmark& benchmark, const std::vector<const Side*>& all,
                     const std::vector<const Side*>& modules, int escala) {
    // Per integration: baseline, module and, when given, the hand-written side.
    const std::size_t stride = benchmark.handWritten ? 3 : 2;
    const std::vector<Integration>& integrations = Integrations();
    // Holds whatever `prepare` writes for both scales, and is removed on every way out of this
    // function, exceptions included, so it has to live until the last Rounds call.
    const TemporaryFolder folder;
    const std::string large = benchmark.prepare(escala, folder.Path());
    ServerTempBytes tempBytes;
    // The lambda refers to `large` and `benchmark`, which both outlive its use in the next
    // statement. Left empty, it tells Rounds to count nothing.
    if (benchmark.serverTempBytes) tempBytes = [&] { return benchmark.serverTempBytes(large); };
    const std::vector<Measure> timed = Rounds(all, large, tempBytes);
    std::vector<Measure> atOne;
    // At escala 1 the main rounds already hold the module's figures, at index 1 and then every
    // `stride` entries (1 and 4 with three sides), so nothing is run again. Either branch leaves
    // one entry per integration, in the order of Integrations().
    if (escala == 1)
        for (std::size_t s = 1; s < timed.size(); s += stride) atOne.push_back(timed[s]);
    else
        atOne = Rounds(modules, benchmark.prepare(1, folder.Path()));
    std::vector<Measure> analyzed;
    // Has to follow the timed rounds: `analyze` changes the database they read, and run earlier it
    // would leave no figures without statistics to compare with.
    if (benchmark.analyze) {
        benchmark.analyze(large);
        analyzed = Rounds(modules, large);
    }

    int status = 0;
    for (std::size_t i = 0; i < integrations.size(); ++i) {
        // With three sides, the second integration (i = 1) finds its baseline at 3, its module run
        // at 4 and its hand-written run at 5. `atOne` and `analyzed` hold module runs only, so
        // plain `i` indexes them.
        const Measures m{timed[stride * i], timed[stride * i + 1], atOne[i], analyzed.empty() ? nullptr : &analyzed[i],
                         benchmark.handWritten ? &timed[stride * i + 2] : nullptr};
        // Timings of sides that wrote different bytes are not comparable, so a mismatch skips the
        // report. Only the first mismatch of an integration is printed, and the loop goes on to
        // the next one.
        if (m.handWritten && m.handWritten->checksum != m.module.checksum) {
            std::fprintf(stderr, "%s: os arquivos diferem: soma %016" PRIx64 " (%s) e %016" PRIx64 " (%s)\n",
                         integrations[i].Format(), m.handWritten->checksum, benchmark.handWrittenLabel,
                         m.module.checksum, integrations[i].moduleLabel);
            status = 1;
            continue;
        }
        if (m.baseline.checksum != m.module.checksum) {
            std::fprintf(stderr, "%s: os arquivos diferem: soma %016" PRIx64 " (%s) e %016" PRIx64 " (%s)\n",
                         integrations[i].Format(), m.baseline.checksum, benchmark.baselineLabel, m.module.checksum,
                         integrations[i].moduleLabel);
            status = 1;
            continue;
        }
        // The statistics may change the plan but must not change the output; a different sum here
        // usually points to row order or content that depends on the plan.
        if (m.analyzed && m.analyzed->checksum != m.module.checksum) {
            std::fprintf(stderr, "%s: os arquivos mudaram depois do ANALYZE: soma %016" PRIx64 " e %016" PRIx64 "\n",
                         integrations[i].Format(), m.module.checksum, m.analyzed->checksum);
            status = 1;
            continue;
        }
        Report(integrations[i], escala, benchmark, m);
    }
    return status;
}

}  // namespace

int GenerationMain(int argc, char** argv, const GenerationBenchmark& benchmark) {
    // Per integration, its baseline and its generation run; in every round
    // each side runs once, in this order.
    const std::vector<Integration>& integrations = Integrations();
    std::vector<Side> sides;
    // Filled completely before any c_str() is taken below: a later push_back could move the
    // strings and leave the modes in `sides` dangling.
    std::vector<std::string> handWrittenModes;
    for (const Integration& integration : integrations)
        handWrittenModes.push_back(std::string(integration.nativeMode) + "-sql");
    for (std::size_t i = 0; i < integrations.size(); ++i) {
        const Integration& integration = integrations[i];
        // The lambdas outlive this pass of the loop. Their `integration` refers to an element of
        // the static vector behind Integrations(), so the capture stays valid.
        sides.push_back({integration.nativeMode, benchmark.baselineLabel,
                         [&](const std::string& file) { return benchmark.baseline(integration, file); }});
        sides.push_back({integration.moduleMode, integration.moduleLabel,
                         [&](const std::string& file) { return benchmark.module(integration, file); }});
        if (benchmark.handWritten)
            sides.push_back({handWrittenModes[i].c_str(), benchmark.handWrittenLabel,
                             [&](const std::string& file) { return benchmark.handWritten(integration, file); }});
    }
    const std::size_t stride = benchmark.handWritten ? 3 : 2;
    std::vector<const Side*> all, modules;
    // Pointers are taken only now that `sides` has stopped growing, as a reallocation would
    // invalidate them. The module is the second side pushed for each integration, hence remainder
    // 1.
    for (std::size_t s = 0; s < sides.size(); ++s) {
        all.push_back(&sides[s]);
        if (s % stride == 1) modules.push_back(&sides[s]);
    }
    // Must come before the argument check: a child is started with "--one MODE FILE", which the
    // check below would reject as wrong usage. A status of -1 means this process is the parent.
    if (const int status = RunChild(argc, argv, all); status >= 0) return status;
    const int escala = argc > 1 ? std::atoi(argv[1]) : 10;
    // atoi gives 0 for text that is no number, so "abc" ends here just as 0 or a negative scale
    // does.
    if (argc > 2 || escala < 1) {
        std::fprintf(stderr, "uso: %s [ESCALA]   (ESCALA >= 1; padrão 10)\n", argv[0]);
        return 2;
    }
    try {
        return MeasureAndReport(benchmark, all, modules, escala);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}

}  // namespace bench
