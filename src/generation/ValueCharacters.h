#pragma once

#include <string_view>

namespace generation {

// The characters no value of an exchange record may hold, in either layout:
// ";" separates a delimited record's fields and the Mtrix partner reads its
// positional files with the same rule; CR LF ends every record; NUL ends a
// text for many readers. The writers leave them out of every value (a
// positional field keeps its width with a blank for each) and the checker
// reports any it finds.
inline constexpr std::string_view kCharactersLeftOutOfValues{";\r\n\0", 4};

}  // namespace generation
