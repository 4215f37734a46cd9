#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// One way of reading the benchmark's data: returns a checksum of everything
// it read, so that both sides can be checked to agree.
struct Side {
    const char* mode;   // its name on the command line
    const char* label;  // its name in the report
    std::function<std::uint64_t(const std::string& file)> read;
};

// A benchmark's main(). Called as "PROGRAM [ROWS]": creates the data in a
// temporary folder with `create(file, rows)`, runs each side five times,
// each time in a fresh process (so that its peak memory is its own), checks
// the checksums agree and reports the best times, the peak memory of each and
// the ratio measured / baseline against `target`. Called as
// "PROGRAM --one MODE FILE": runs one side (the child process).
int Main(int argc, char** argv, const std::function<void(const std::string& file, long rows)>& create,
         const Side& baseline, const Side& measured, double target);

// The pieces Main is made of, for benchmarks that need another report.

// What the rounds of one side measured.
struct Measure {
    double seconds = 1e300;  // best time
    long peakKib = 0;        // highest peak resident memory of the process
    long timedPeakKib = 0;   // highest peak from StartTiming() to StopTiming()
    std::uint64_t checksum = 0;
    // Bytes the database server wrote to temporary files during a run (the
    // most of any round); -1 where the benchmark has no server.
    std::int64_t serverTempBytes = -1;
};

// A database server's running total of temporary bytes, read once the
// side's sessions are gone.
using ServerTempBytes = std::function<std::int64_t()>;

// Runs every side five times, in turn, each time in a fresh process on
// `file`, and, when `tempBytes` is given, counts the server's temporary
// bytes of each run. Throws std::runtime_error when a run fails or a side's
// checksum changes from one round to the next.
std::vector<Measure> Rounds(const std::vector<const Side*>& sides, const std::string& file,
                            const ServerTempBytes& tempBytes = nullptr);

// "PROGRAM --one MODE FILE": runs that side and returns the exit status of
// the child process; -1 when the arguments are not a child's.
int RunChild(int argc, char** argv, const std::vector<const Side*>& sides);

// Called by a side's read function: only what lies between them is timed and
// counts for timedPeakKib (set-up before, checking after, stay out). A side
// that calls neither is timed and counted whole.
void StartTiming();
void StopTiming();

// A report's word on a ratio against its target (at most `target`).
const char* Verdict(double ratio, double target);

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// FNV-1a over every field, with separators, so that two readings agree only
// when every row and field is the same.
class Checksum {
public:
    void Field(std::string_view text) { Field(text.data(), text.size()); }
    void Field(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) Byte(p[i]);
        Byte(0x1f);
    }
    void EndRow() { Byte(0x1e); }
    std::uint64_t Value() const { return hash_; }

private:
    void Byte(unsigned char b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace bench
