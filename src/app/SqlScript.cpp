#include "SqlScript.h"

#include <cctype>
#include <sstream>

#include "TextUtil.h"

namespace app {

namespace {

bool IsBlock(std::string_view statement) {
    const std::string upper = data::UpperAscii(data::Trim(statement).substr(0, 8));
    const auto startsWord = [&](std::string_view word) {
        return upper.starts_with(word) && (upper.size() == word.size() || !std::isalnum(static_cast<unsigned char>(upper[word.size()])));
    };
    return startsWord("BEGIN") || startsWord("DECLARE");
}

}  // namespace

std::vector<std::string> SplitScript(const std::string& script) {
    std::vector<std::string> statements;
    std::string current;
    const auto finish = [&](std::string text) {
        if (!data::Trim(text).empty()) statements.emplace_back(data::Trim(text));
        current.clear();
    };
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view trimmed = data::Trim(line);
        if (trimmed == "/") {
            finish(current);
            continue;
        }
        current += current.empty() ? line : "\n" + line;
        if (!IsBlock(current) && !trimmed.empty() && trimmed.back() == ';') {
            std::string statement = current;
            statement.erase(statement.find_last_of(';'));
            finish(statement);
        }
    }
    finish(current);
    return statements;
}

std::string StatementFromArgument(const std::string& argument) {
    std::string statement(data::Trim(argument));
    if (IsBlock(statement)) return statement;
    while (!statement.empty() && statement.back() == ';')
        statement = std::string(data::Trim(std::string_view(statement).substr(0, statement.size() - 1)));
    return statement;
}

}  // namespace app
