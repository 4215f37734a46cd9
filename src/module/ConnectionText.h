#pragma once

#include <string>

#include "ParameterList.h"

namespace module {

// The host's connection parameter text: lines ending at CR LF, lone CR or
// lone LF; each "name=value", the name everything before the first "=".
// Lines without "=" are ignored.
data::ParameterList ParseConnectionText(const std::string& text);

}  // namespace module
