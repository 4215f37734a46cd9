#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace data {

// Text as characters (UTF-8 code points) and as a reader may be shown it:
// the one home of the character counting and of the escaping that messages,
// the terminal and the file checker share.

// Bytes of the well-formed UTF-8 character that starts at byte `at`, 0 when
// none starts there (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a character cut short).
std::size_t WellFormedLength(std::string_view text, std::size_t at);

// Characters of `text`; a byte that starts no well-formed character counts as
// one character of its own ("Devoluções" is ten).
std::size_t CountCharacters(std::string_view text);

// What VisibleText writes out instead of leaving it as it stands. A control
// character of C0 or DEL is always written out: "\x1B" ("\n", "\r", "\t" by
// name when namedBreaks).
struct VisibleTextRules {
    bool namedBreaks = true;                             // "\n", "\r", "\t" rather than "\x0A", "\x0D", "\x09"
    bool keepLineFeeds = false;                          // a line feed kept as it stands (a message of several lines)
    bool malformedBytes = true;                          // a byte that is not well-formed UTF-8 as "\xE7"
    bool c1Controls = true;                              // U+0080 to U+009F as "\u009B"
    bool byteOrderMark = false;                          // U+FEFF as "\uFEFF"
    std::size_t maxCharacters = std::string_view::npos;  // cut past this many characters, with "…"
};

// For an operator's terminal: nothing moves the cursor, clears the screen or
// retitles the window, whatever a value, a file name or an error brought.
inline constexpr VisibleTextRules kTerminalRules{};
// For a message that stays on one line: C0 controls and DEL written out, the
// other bytes as they came.
inline constexpr VisibleTextRules kControlRules{.malformedBytes = false, .c1Controls = false};
// For a text that must show every control byte as its code ("\x0A").
inline constexpr VisibleTextRules kControlByteRules{.namedBreaks = false, .malformedBytes = false, .c1Controls = false};

// `text` with what `rules` say written out; everything else, accents
// included, is kept.
std::string VisibleText(std::string_view text, const VisibleTextRules& rules);

}  // namespace data
