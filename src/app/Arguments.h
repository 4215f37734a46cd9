#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DatabaseText.h"

namespace app {

// Command-line arguments; every refusal is a UsageError naming the option.

// "--name VALUE" taken out of `args`; the rest stay.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name);
// "--name" taken out of `args`.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
// Refuses any "--option" left in `args`.
void RefuseUnknownOptions(const std::vector<std::string>& args);

int PositiveInteger(const std::string& text, const std::string& option);
int NonNegativeInteger(const std::string& text, const std::string& option);
int IntegerInRange(const std::string& text, const std::string& option, int minimum, int maximum);
// The database argument, read once before anything touches the file system
// or the network; a refusal (a password in it, a text too long or not
// libpq's) is a UsageError that shows the text masked.
data::DatabaseText DatabaseArgument(const std::string& text);
// A calendar date written AAAA-MM-DD, as days since 1899-12-30.
double DateArgument(const std::string& text, const std::string& option);
// The day of `days` written as the date arguments are: AAAA-MM-DD.
std::string DateText(double days);

}  // namespace app
