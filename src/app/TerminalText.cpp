/*
 * Prepares text for a terminal's columns: data::VisibleText escapes the control characters, and
 * widths are counted with data::CountCharacters instead of in bytes. The padding functions measure
 * and copy their text as it stands, without escaping it; the one-line cut escapes first and
 * measures the result, because an escape takes more columns than the character it replaces.
 */
#include "TerminalText.h"

#include <algorithm>

#include "VisibleText.h"

namespace app {

std::string TerminalSafe(std::string_view text, LineBreaks lineBreaks) {
    data::VisibleTextRules rules = data::kTerminalRules;
    rules.keepLineFeeds = lineBreaks == LineBreaks::Kept;
    return data::VisibleText(text, rules);
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    const std::size_t columns = data::CountCharacters(text);
    if (columns < width) padded.append(width - columns, ' ');
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    const std::size_t columns = data::CountCharacters(text);
    std::string padded(columns < width ? width - columns : 0, ' ');
    padded.append(text);
    return padded;
}

std::string OneLineCut(std::string_view text, std::size_t width) {
    std::string blanked(text);
    // Done before TerminalSafe, which would otherwise write each of these out as a two-character
    // escape.
    std::replace_if(
        blanked.begin(), blanked.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    std::string line = TerminalSafe(blanked);
    if (data::CountCharacters(line) <= width) return line;
    // width is unsigned: for zero, width - 1 below would wrap round to a huge count.
    if (width == 0) return std::string();
    // Keep width - 1 whole characters (the line is well-formed now), then the ellipsis.
    std::size_t end = 0;
    // With width 5, "Devoluções" keeps "Devo" and gains "…". The max() moves end on by at least
    // one byte a turn.
    for (std::size_t kept = 0; kept < width - 1 && end < line.size(); ++kept)
        end += std::max<std::size_t>(1, data::WellFormedLength(line, end));
    line.resize(end);
    return line + "…";
}

}  // namespace app
