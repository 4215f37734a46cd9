#pragma once

#include <cstdint>
#include <vector>

#include "FileChecker.h"

namespace verification {

// The order of a file's records and how many of each: told the record of
// every line in turn, it reports a record out of order, one missing before
// it, one past its count, and at the end the records the file still lacks.
class Envelope {
public:
    Envelope(const FileKind& kind, const FaultSink& report);

    void Record(std::size_t rule, std::int64_t line, const std::string& text);
    void End(std::int64_t lastLine);

private:
    void Fault(std::int64_t line, std::string problem, const std::string& text, bool showFound = true);

    const FileKind& kind_;
    const FaultSink& report_;
    std::vector<int> counts_;
    std::size_t current_ = 0;
    bool started_ = false;
};

}  // namespace verification
