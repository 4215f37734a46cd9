#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
