#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Columns of text for a terminal, counted in characters (UTF-8 code points,
// data::CountCharacters), not bytes: "Devoluções" takes ten columns.

// `text` filled with blanks to `width` columns, on the right (left-aligned) or
// on the left (right-aligned); a longer text is left as it is.
std::string PadRight(std::string_view text, std::size_t width);
std::string PadLeft(std::string_view text, std::size_t width);

// Whether a text shown by TerminalSafe keeps its line breaks (a message of
// several lines) or shows them escaped too (a line that stays one line).
enum class LineBreaks { Escaped, Kept };

// `text` as it may reach an operator's terminal, whatever a database value,
// a file name or an error brought: every control character is written out,
// so that none moves the cursor, clears the screen or retitles the window.
// "\n", "\r" and "\t" for those; "\x1B" for the other C0 controls and DEL;
// "\u009B" for a C1 control (U+0080 to U+009F); "\xE7" for a byte that is
// not well-formed UTF-8. Everything else, accents included, is kept
// (data::VisibleText with the terminal's rules).
std::string TerminalSafe(std::string_view text, LineBreaks lineBreaks = LineBreaks::Escaped);

// `text` on one line in at most `width` columns: line breaks and tabs become
// blanks, other control characters are shown as TerminalSafe shows them, and
// a longer text keeps its first width - 1 characters and ends with "…".
std::string OneLineCut(std::string_view text, std::size_t width);

}  // namespace app
