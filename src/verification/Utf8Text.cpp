#include "Utf8Text.h"

#include <cstdio>

namespace verification {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t WellFormedLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else
        return 0;
    if (i + length > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < low || second > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 0;
    return length;
}

CharacterIndex IndexCharacters(std::string_view text) {
    CharacterIndex index;
    index.starts.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        index.starts.push_back(i);
        const std::size_t length = WellFormedLength(text, i);
        if (length == 0 && index.firstInvalidByte == std::string_view::npos) index.firstInvalidByte = i;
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

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t length = WellFormedLength(text, i);
        i += length == 0 ? 1 : length;
    }
    return count;
}

std::string ShownText(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        if (characters == maxCharacters) {
            shown += "…";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = WellFormedLength(text, i);
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (text.substr(i, 3) == "\xEF\xBB\xBF")
            shown += "\\uFEFF";  // the byte-order mark, invisible as it stands
        else if (length == 0 || c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else
            shown.append(text.substr(i, length));
        i += length == 0 ? 1 : length;
    }
    return shown;
}

}  // namespace verification
