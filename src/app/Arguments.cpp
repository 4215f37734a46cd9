/*
 * Turns command-line text into checked values. Callers first take the options and flags they know
 * out of a shared argument vector, then refuse leftover options, so what remains is positional.
 * The taken strings next pass through converters for integers, dates and the database, which
 * report bad input as UsageError.
 */
#include "Arguments.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Commands.h"
#include "DataError.h"
#include "TextUtil.h"
#include "Value.h"

namespace app {

namespace {

// Both bounds are inclusive. The whole text must be consumed: "12x" sets used to 2 against a size
// of 3 and is refused.
int Integer(const std::string& text, const std::string& option, int minimum, const std::string& expected,
            int maximum = std::numeric_limits<int>::max()) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Non-numeric or overflowing text leaves used at 0, which no non-empty size equals; empty
        // text would match, hence its own test below.
        used = 0;
    }
    if (text.empty() || used != text.size() || value < minimum || value > maximum)
        throw UsageError(option + " espera " + expected + ", não '" + text + "'");
    return value;
}

}  // namespace

// Takes the first match only, so a repeated option stays in args for RefuseUnknownOptions to
// reject. The value is taken as it stands, even if it begins with "--".
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) throw UsageError(name + " requer um valor");
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        return value;
    }
    return std::nullopt;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Call after every TakeOption and TakeFlag, or known options are refused too. A single-dash
// argument passes.
void RefuseUnknownOptions(const std::vector<std::string>& args) {
    for (const auto& arg : args)
        if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') throw UsageError("opção desconhecida: " + arg);
}

int PositiveInteger(const std::string& text, const std::string& option) {
    return Integer(text, option, 1, "um inteiro positivo");
}

int NonNegativeInteger(const std::string& text, const std::string& option) {
    return Integer(text, option, 0, "um inteiro não negativo");
}

int IntegerInRange(const std::string& text, const std::string& option, int minimum, int maximum) {
    return Integer(text, option, minimum, "um inteiro de " + std::to_string(minimum) + " a " + std::to_string(maximum),
                   maximum);
}

data::DatabaseText DatabaseArgument(const std::string& text) {
    if (data::Trim(text).empty())
        throw UsageError(
            "informe o banco (BANCO): um arquivo, uma URI postgresql://, parâmetros do libpq ou odbc:FONTE");
    try {
        return data::DatabaseText::Read(text);
    } catch (const data::DataError& error) {
        // Rethrown as UsageError so that callers handle one type for a bad argument.
        throw UsageError(error.what());
    }
}

double DateArgument(const std::string& text, const std::string& option) {
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        return true;
    };
    // The size test must come first: it keeps the indexing here and in digits within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4) || !digits(5, 2) || !digits(8, 2))
        throw UsageError(option + " espera uma data AAAA-MM-DD, não '" + text + "'");
    // There is no year 0 between 1 BC and AD 1: Oracle refuses it (ORA-01841).
    if (text.starts_with("0000"))
        throw UsageError(option + ": data inexistente '" + text +
                         "' (ORA-01841: (full) year must be between -4713 and +9999, and not be 0)");
    try {
        return data::EncodeDateTime(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                                    std::stoi(text.substr(8, 2)));
    } catch (const std::exception&) {
        // The shape is already checked, so this catches dates the calendar lacks, such as
        // 2023-02-30.
        throw UsageError(option + ": data inexistente '" + text + "'");
    }
}

std::string DateText(double days) {
    // Floor drops the time of day: 45000.75 becomes 45000, written 2023-03-15.
    const data::CivilDateTime date = data::DecodeDateTime(std::floor(days));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace app
