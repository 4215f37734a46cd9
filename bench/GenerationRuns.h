#pragma once

// What the generation benchmarks share: the two demo integrations they
// generate, the files each run writes, the module's run as the measured side,
// and the pieces of a baseline that writes the same bytes as the module.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PositionalLayout.h"
#include "Value.h"

namespace engine {
struct Translation;
}

namespace bench {

using StatementText = std::string (*)();

// A date parameter of a statement and the day it is bound to.
using DateParameter = std::pair<const char*, double>;

// One statement of a file as the data module runs it: the dates it binds
// (every statement with parameters also binds the integration) and, in a
// positional file, the record its rows are written as.
struct Step {
    StatementText statement;
    std::vector<DateParameter> dates;
    const generation::PositionalLayout* layout = nullptr;
};

struct RunFile {
    const char* name;
    std::vector<Step> steps;
};

// An integration of the demo the benchmarks generate, and the files its run
// writes, in order. Each side's mode is also the folder its files go to.
struct Integration {
    std::int32_t id;
    const char* format;      // "NeoGrid", "Mtrix"
    const char* layout;      // its layout_integracao
    const char* moduleMode;  // the generation run
    const char* nativeMode;  // the baseline
    const char* moduleLabel;
    std::vector<RunFile> files;
};

// Integration 1 (NeoGrid, the six delimited files with the summary) and
// integration 2 (Mtrix version 11, the five positional files).
const std::vector<Integration>& Integrations();

// A parameter of one of the integration's statements as the data module
// binds it: the integration as a number, dates as days (no time of day).
data::Value ParameterValue(const Integration& integration, const Step& step, const std::string& name);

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

// The delimited format has no escaping: the module drops ";", CR and LF
// from text.
void AppendCleaned(std::string_view text, std::string& line);

// The module's check of a positional record's raw value (the value as the
// data set reads it; a null fits every field).
bool Fits(generation::FieldLimit limit, const data::Value& value);

// A result column of a translated statement by its heading, as the data
// set finds its fields.
int ColumnOf(const engine::Translation& translation, const char* name);

const char* Verdict(double ratio, double target);

// A label padded to `width` characters (printf pads bytes, and the labels
// are UTF-8).
std::string Padded(std::string label, std::size_t width);

}  // namespace bench
