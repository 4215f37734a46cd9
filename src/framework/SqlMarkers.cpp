/*
 * Finds marked lines in a statement and builds the sort line that can follow one.
 */
#include "SqlMarkers.h"

#include "TextUtil.h"

namespace framework {

std::optional<std::size_t> LastLineWith(const std::vector<std::string>& lines, const std::string& marker) {
    // The test lowers i before the body runs, so an empty list ends at once and the unsigned index
    // never wraps.
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].find(marker) != std::string::npos) return i;
    return std::nullopt;
}

std::string OrderByLine(const std::string& field) { return "ORDER BY " + data::Quoted(field, '"'); }

}  // namespace framework
