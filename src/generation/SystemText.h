#pragma once

#include <string>

namespace generation {

// A text with its control characters written out ("\n", "\r", "\t",
// "\x00"), for a message that must stay on one line and show what was there.
std::string VisibleText(const std::string& text);

}  // namespace generation
