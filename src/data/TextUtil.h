#pragma once

#include <string>
#include <string_view>

namespace data {

std::string_view Trim(std::string_view s);
std::string UpperAscii(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace data
