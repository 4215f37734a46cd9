#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Columns of text for a terminal, counted in characters (UTF-8 code points),
// not bytes: "Devoluções" takes ten columns.

std::size_t Columns(std::string_view text);

// `text` filled with blanks to `width` columns, on the right (left-aligned) or
// on the left (right-aligned); a longer text is left as it is.
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);

// `text` on one line in at most `width` columns: line breaks and tabs become
// blanks, other control characters go, and a longer text keeps its first
// width - 1 characters and ends with "…".
std::string OneLineCut(std::string_view text, std::size_t width);

}  // namespace app
