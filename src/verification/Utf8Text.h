#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A line of an exchange file as characters: the checker counts widths and
// positions in characters, and shows what it found on one terminal line.
namespace verification {

// Where each character of `text` starts, in bytes, and where the first byte
// that is not well-formed UTF-8 lies (npos when all is well). A byte that
// starts no well-formed character counts as one character of its own.
struct CharacterIndex {
    std::vector<std::size_t> starts;
    std::size_t firstInvalidByte = std::string_view::npos;

    std::size_t Count() const { return starts.size(); }
};

CharacterIndex IndexCharacters(std::string_view text);

// Bytes of the well-formed UTF-8 character that starts at byte `at`, 0 when
// none starts there (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a character cut short).
std::size_t WellFormedLength(std::string_view text, std::size_t at);

// The characters [first, first + count) of an indexed text.
std::string_view Characters(std::string_view text, const CharacterIndex& index, std::size_t first, std::size_t count);

std::size_t CountCharacters(std::string_view text);

// `text` for a one-line message: control characters written out ("\r",
// "\n", "\t", "\x00"), bytes that are not UTF-8 as "\xE7", a byte-order
// mark as "\uFEFF", and cut after
// `maxCharacters` characters with "…".
std::string ShownText(std::string_view text, std::size_t maxCharacters = 80);

}  // namespace verification
