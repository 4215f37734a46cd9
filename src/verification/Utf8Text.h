#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A line of an exchange file as characters: the checker counts widths and
// positions in characters (well-formed as data::WellFormedLength says).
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

// The characters [first, first + count) of an indexed text.
std::string_view Characters(std::string_view text, const CharacterIndex& index, std::size_t first, std::size_t count);

}  // namespace verification
