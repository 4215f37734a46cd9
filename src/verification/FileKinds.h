#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "NeoGridLayouts.h"
#include "PositionalLayout.h"

// The exchange files the run writes, told apart by their names: what records
// each holds, in which order and how many of each.
namespace verification {

enum class FileLayout { NeoGrid, Mtrix };

constexpr int kAny = std::numeric_limits<int>::max();

// One record of a file's envelope: a line is this record when its first
// field (a NeoGrid file) or its first character (a Mtrix file) is the one
// its layout's first field holds.
struct RecordRule {
    const char* description;  // in a message: "cabeçalho H"
    const generation::DelimitedLayout* delimited = nullptr;
    const generation::PositionalLayout* positional = nullptr;
    int min = 1;
    int max = 1;
};

struct FileKind {
    const char* name;  // the kind word of the file's name: "SELLOUT"
    FileLayout layout;
    bool byteOrderMark;
    std::vector<RecordRule> records;  // in file order

    std::string Title() const;  // "SELLOUT (NeoGrid)"
};

// Every kind: the six NeoGrid files, then the five Mtrix files.
const std::vector<FileKind>& FileKinds();

// The kind of a file from its name as the run writes it: NN_ACC_KIND_AAAAMMDD.txt
// (NeoGrid) or KIND + acronym + 19 digits of date and time + .TXT (Mtrix).
// Null when the name is none of them.
const FileKind* KindOfFile(std::string_view fileName);

// The names KindOfFile knows, for a message.
std::string KnownNames();

}  // namespace verification
