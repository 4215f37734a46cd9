#include "TerminalText.h"

namespace app {

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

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
    std::string line;
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            line.push_back(' ');
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            line.push_back(c);
    }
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
