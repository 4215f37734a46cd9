#include "FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>

#include "TextUtil.h"

namespace session {

char EnvironmentDecimalSeparator() {
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = radix && radix[0] && !radix[1] ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

FormatSettings& ModuleFormatSettings() {
    static FormatSettings settings{EnvironmentDecimalSeparator(), "dd/mm/yyyy"};
    return settings;
}

std::optional<double> TryStrToFloat(const std::string& text, char decimalSeparator) {
    std::string number(data::Trim(text));
    if (number.empty()) return std::nullopt;
    for (char& c : number) {
        if (c == decimalSeparator)
            c = '.';
        else if (c == '.' || c == ',')
            return std::nullopt;  // the other separator is no part of a number here
    }
    const char* begin = number.data();
    if (*begin == '+') ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace session
