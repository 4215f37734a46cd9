#pragma once

#include <string>
#include <string_view>

#include "FileCatalogue.h"

// The exchange files the run writes, told apart by their names; what records
// each holds, in which order and how many of each, is the run's catalogue.
namespace verification {

using generation::FileKind;
using generation::FileKinds;
using generation::FileLayout;
using generation::RecordRule;

// The kind of a file from its name as the run writes it: NN_ACC_KIND_AAAAMMDD.txt
// (NeoGrid) or KIND + acronym + 19 digits of date and time + .TXT (Mtrix).
// Null when the name is none of them.
const FileKind* KindOfFile(std::string_view fileName);

// The names KindOfFile knows, for a message.
std::string KnownNames();

}  // namespace verification
