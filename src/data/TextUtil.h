#pragma once

#include <string>
#include <string_view>

namespace data {

std::string_view Trim(std::string_view s);
// ASCII letters in upper or lower case; every other byte as it stands.
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// `text` between two `quote` characters, each `quote` inside doubled (SQL's
// rule for string literals with ' and quoted identifiers with ").
std::string Quoted(std::string_view text, char quote);
// An SQL identifier between double quotes: any name, spliced safely.
std::string QuoteIdentifier(std::string_view identifier);

}  // namespace data
