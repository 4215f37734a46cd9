/*
 * Maps characters to byte offsets once, so that widths and positions can be taken in characters
 * while the text stays a view of bytes.
 */
#include "Utf8Text.h"

#include "VisibleText.h"

namespace verification {

CharacterIndex IndexCharacters(std::string_view text) {
    CharacterIndex index;
    index.starts.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        index.starts.push_back(i);
        const std::size_t length = data::WellFormedLength(text, i);
        if (length == 0 && index.firstInvalidByte == std::string_view::npos) index.firstInvalidByte = i;
        // Stepping one byte over a malformed one keeps the loop moving: a, 0xFF, b gives starts 0,
        // 1, 2 and firstInvalidByte 1.
        i += length == 0 ? 1 : length;
    }
    return index;
}

std::string_view Characters(std::string_view text, const CharacterIndex& index, std::size_t first, std::size_t count) {
    if (first >= index.Count()) return {};
    const std::size_t begin = index.starts[first];
    const std::size_t end = first + count >= index.Count() ? text.size() : index.starts[first + count];
    return text.substr(begin, end - begin);
}

}  // namespace verification
