#include "TerminalText.h"

#include <algorithm>
#include <cstdio>

#include "Utf8Text.h"

namespace app {

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// "\xNN" for a byte, "\uNNNN" for a code point.
std::string Escaped(char kind, unsigned value) {
    char escaped[16];
    if (kind == 'x')
        std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
    else
        std::snprintf(escaped, sizeof escaped, "\\u%04X", value);
    return escaped;
}

}  // namespace

std::string TerminalSafe(std::string_view text, LineBreaks lineBreaks) {
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = verification::WellFormedLength(text, at);
        if (length == 0) {
            safe += Escaped('x', byte);
            ++at;
            continue;
        }
        if (c == '\n')
            safe += lineBreaks == LineBreaks::Kept ? "\n" : "\\n";
        else if (c == '\r')
            safe += "\\r";
        else if (c == '\t')
            safe += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            safe += Escaped('x', byte);
        else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0)
            safe += Escaped('u', static_cast<unsigned char>(text[at + 1]));  // U+0080 to U+009F
        else
            safe.append(text.substr(at, length));
        at += length;
    }
    return safe;
}

std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text)
        if (!ContinuationByte(c)) ++columns;
    return columns;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    const std::size_t columns = Columns(text);
    if (columns < width) padded.append(width - columns, ' ');
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    const std::size_t columns = Columns(text);
    std::string padded(columns < width ? width - columns : 0, ' ');
    padded.append(text);
    return padded;
}

std::string OneLineCut(std::string_view text, std::size_t width) {
    std::string blanked(text);
    std::replace_if(
        blanked.begin(), blanked.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    std::string line = TerminalSafe(blanked);
    if (Columns(line) <= width) return line;
    if (width == 0) return std::string();
    // Keep width - 1 whole characters, then the ellipsis.
    std::size_t kept = 0, end = 0;
    while (end < line.size()) {
        std::size_t next = end + 1;
        while (next < line.size() && ContinuationByte(line[next])) ++next;
        if (kept == width - 1) break;
        ++kept;
        end = next;
    }
    line.resize(end);
    return line + "…";
}

}  // namespace app
