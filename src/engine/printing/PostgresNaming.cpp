/*
 * Turns Oracle names into quoted PostgreSQL ones, choosing by the presence of an ASCII lower-case
 * letter whether a name keeps its spelling.
 */
#include "PostgresNaming.h"

#include <algorithm>

#include "TextUtil.h"

namespace engine {

namespace {

bool HasLowerCase(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::string PostgresName(const std::string& oracleName) {
    if (HasLowerCase(oracleName)) return data::QuoteIdentifier(oracleName);
    return data::QuoteIdentifier(data::LowerAscii(oracleName));
}

std::string PostgresObjectName(const std::vector<std::string>& parts) {
    if (parts.size() < 2) return parts.empty() ? std::string() : PostgresName(parts[0]);
    std::string object = parts[1];
    // Joined before folding, so one lower-case letter in any of these parts keeps the case of the
    // whole joined name.
    for (std::size_t i = 2; i < parts.size(); ++i) object += "__" + parts[i];
    return PostgresName(parts[0]) + "." + PostgresName(object);
}

}  // namespace engine
