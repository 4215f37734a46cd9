#include "VisibleText.h"

#include <cstdio>

namespace data {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// "\xNN" for a byte, "\uNNNN" for a code point.
std::string Escaped(char kind, unsigned value) {
    char escaped[16];
    if (kind == 'x')
        std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
    else
        std::snprintf(escaped, sizeof escaped, "\\u%04X", value);
    return escaped;
}

// The name of a line break or tab, empty for another byte.
std::string_view BreakName(char c) {
    switch (c) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return {};
    }
}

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

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t length = WellFormedLength(text, i);
        i += length == 0 ? 1 : length;
    }
    return count;
}

std::string VisibleText(std::string_view text, const VisibleTextRules& rules) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        if (characters == rules.maxCharacters) {
            shown += "…";
            break;
        }
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = WellFormedLength(text, at);
        if (length == 0) {
            if (rules.malformedBytes)
                shown += Escaped('x', byte);
            else
                shown += c;
            ++at;
            continue;
        }
        if (c == '\n' && rules.keepLineFeeds)
            shown += c;
        else if (rules.namedBreaks && !BreakName(c).empty())
            shown += BreakName(c);
        else if (byte < 0x20 || byte == 0x7F)
            shown += Escaped('x', byte);
        else if (rules.c1Controls && length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0)
            shown += Escaped('u', static_cast<unsigned char>(text[at + 1]));
        else if (rules.byteOrderMark && text.substr(at, 3) == "\xEF\xBB\xBF")
            shown += "\\uFEFF";  // invisible as it stands
        else
            shown.append(text.substr(at, length));
        at += length;
    }
    return shown;
}

}  // namespace data
