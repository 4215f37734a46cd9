#pragma once

#include <optional>
#include <string>

namespace session {

// The module's locale settings: the decimal separator with which it reads
// numbers typed as text (the workstation's, from the environment's locale,
// "." when it names none) and its short date format, "dd/mm/yyyy".
struct FormatSettings {
    char decimalSeparator = '.';
    std::string shortDateFormat = "dd/mm/yyyy";
};

FormatSettings& ModuleFormatSettings();

// The decimal separator of the environment's locale (LC_ALL, LC_NUMERIC, LANG).
char EnvironmentDecimalSeparator();

// Reads a number written with `decimalSeparator` (blanks around it allowed,
// an exponent allowed, no thousands separators); nothing when it is not one.
std::optional<double> TryStrToFloat(const std::string& text, char decimalSeparator);

}  // namespace session
