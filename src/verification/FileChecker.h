#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>

#include "FileKinds.h"

namespace verification {

// One thing wrong in a file.
struct Fault {
    std::int64_t line = 0;  // from 1; 0: the file as a whole
    std::string field{};    // the field's name; empty: the whole line or file
    std::string where{};    // "8º campo", "posições 76-95"
    std::string problem{};  // what is wrong
    std::string found{};    // the text found
    bool showFound = true;
};

// What a checked file held.
struct FileSummary {
    std::int64_t lines = 0;
    std::int64_t faults = 0;
    // Bar-code fields holding the product's own code, for want of an EAN.
    std::int64_t productCodes = 0;
};

using FaultSink = std::function<void(const Fault&)>;
// Told every so many lines, and at the end, with the lines read so far.
using LineProgress = std::function<void(std::int64_t lines)>;

// Checks a file of `kind` against its layout: the encoding and its
// byte-order mark, the line ends, the records' order and counts, each
// record's field count or width, and each field's format. Every fault goes to
// `report`, in file order.
FileSummary CheckExchangeFile(std::istream& in, const FileKind& kind, const FaultSink& report,
                              const LineProgress& progress = {});

// The same for a file on disk; raises VerificationError when it cannot be read.
FileSummary CheckExchangeFile(const std::filesystem::path& path, const FileKind& kind, const FaultSink& report,
                              const LineProgress& progress = {});

// A fault as one line of the report: FILE:LINE: campo NAME (WHERE): PROBLEM: "FOUND".
std::string FaultText(const std::string& file, const Fault& fault);

}  // namespace verification
