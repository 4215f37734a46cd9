#pragma once

#include <optional>
#include <string>
#include <vector>

namespace framework {

// The marked places of a statement that the screens rewrite: one WHERE line
// after the first marker, one ORDER BY line after the second.
inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

// The index of the last line that contains `marker`; nothing when none does.
std::optional<std::size_t> LastLineWith(const std::vector<std::string>& lines, const std::string& marker);

// "ORDER BY " and the field name in double quotes (inner quotes doubled), so
// the database matches the name exactly, letter case included.
std::string OrderByLine(const std::string& field);

}  // namespace framework
