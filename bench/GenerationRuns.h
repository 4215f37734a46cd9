#pragma once

// What the generation benchmarks share: the two demo integrations they
// generate (their files are the run's catalogue), the module's run as the
// measured side, the pieces of a baseline that writes the same bytes as the
// module, and the benchmark's main and report.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileCatalogue.h"
#include "Harness.h"
#include "Value.h"

namespace engine {
struct Translation;
}

namespace bench {

// An integration of the demo the benchmarks generate; its run writes every
// file of its layout, in the catalogue's order. Each side's mode is also the
// folder its files go to.
struct Integration {
    std::int32_t id;
    generation::FileLayout layout;
    const char* layoutCode;  // its layout_integracao
    const char* moduleMode;  // the generation run
    const char* nativeMode;  // the baseline
    const char* moduleLabel;

    const char* Format() const { return generation::LayoutName(layout); }
    std::vector<const generation::FileKind*> Files() const { return generation::KindsOf(layout); }
};

// Integration 1 (NeoGrid, the six delimited files with the summary) and
// integration 2 (Mtrix version 11, the five positional files).
const std::vector<Integration>& Integrations();

// A parameter of one of the integration's statements as the data module
// binds it: the integration as a number, dates as days (no time of day).
data::Value ParameterValue(const Integration& integration, const generation::FileStep& step, const std::string& name);

// The bytes of every file, in order, summed and then removed: no round
// replaces or truncates the files of the one before (the Mtrix names carry
// the time, and would pile up).
std::uint64_t ChecksumAndRemove(const std::vector<std::filesystem::path>& files);

// The measured side: the module's session on `database` (its passwords in
// `settingsFile`; opening it stays out of time and peak, as the host opens it
// once) and its generation run of the integration over the demo's period.
std::uint64_t ModuleRun(const Integration& integration, const std::filesystem::path& database,
                        const std::filesystem::path& settingsFile);

// One exchange file written as the module writes it: UTF-8 byte-order mark,
// CR LF after every line, 64 KiB blocks, synced before it is closed.
class OutputFile {
public:
    explicit OutputFile(const std::filesystem::path& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Line(std::string_view line);
    void Close();

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    void Flush();

    std::filesystem::path path_;
    int fd_;
    std::string buffer_;
};

// A result column of a translated statement by its heading, as the data
// set finds its fields.
int ColumnOf(const engine::Translation& translation, const char* name);

// One side of a generation benchmark: the files of the integration from the
// data that `file` names; returns their checksum.
using GenerationSide = std::function<std::uint64_t(const Integration& integration, const std::string& file)>;

struct GenerationBenchmark {
    const char* baselineLabel;
    GenerationSide baseline;
    GenerationSide module;
    // Makes the demo at `escala` (in `folder` when it needs one) and returns
    // the file the sides are given.
    std::function<std::string(int escala, const std::filesystem::path& folder)> prepare;
    // When given: gives the database of `file` the planner statistics a real
    // ERP database carries; the module's side then runs again on it.
    std::function<void(const std::string& file)> analyze;
    // When given: the server's running total of temporary bytes for the
    // database of `file`, reported per side.
    std::function<std::int64_t(const std::string& file)> serverTempBytes;
    // When given: a third side, the statements written by hand for the
    // database (mode "<baseline mode>-sql"), which the module's time and
    // temporary bytes are measured against.
    const char* handWrittenLabel = nullptr;
    GenerationSide handWritten;
};

// The generation benchmarks' main(). "PROGRAM [ESCALA]": per integration,
// the baseline, the module's run (and the hand-written side) at ESCALA, each
// five times in a fresh process, then the module's run at escala 1 (and
// after `analyze`); reports the time ratios at ESCALA, the memory ratio
// against escala 1 (and the statistics' ratio). "PROGRAM --one MODE FILE": runs one side.
int GenerationMain(int argc, char** argv, const GenerationBenchmark& benchmark);

}  // namespace bench
