#include "ColumnTypes.h"

#include <cstdlib>
#include <vector>

#include "TextUtil.h"

namespace engine {

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The numbers between the parentheses: "(10,2)" gives 10 and 2; "*" is 38.
std::vector<int> Arguments(const std::string& type) {
    std::vector<int> numbers;
    const auto open = type.find('(');
    if (open == std::string::npos) return numbers;
    std::size_t at = open + 1;
    while (at < type.size() && type[at] != ')') {
        if (type[at] == '*') {
            numbers.push_back(38);
            ++at;
        } else {
            char* end = nullptr;
            numbers.push_back(static_cast<int>(std::strtol(type.c_str() + at, &end, 10)));
            at = static_cast<std::size_t>(end - type.c_str());
        }
        while (at < type.size() && type[at] != ',' && type[at] != ')') ++at;
        if (at < type.size() && type[at] == ',') ++at;
    }
    return numbers;
}

}  // namespace

ColumnType ParseColumnType(const std::string& declared) {
    std::string type;
    for (char c : data::UpperAscii(declared))
        if (c != ' ') type += c;
    ColumnType t;
    const auto numbers = Arguments(type);
    if (StartsWith(type, "NUMBER") || StartsWith(type, "DECIMAL") || StartsWith(type, "NUMERIC")) {
        t.kind = ColumnType::Kind::Number;
        if (!numbers.empty()) t.precision = numbers[0];
        if (numbers.size() > 1) t.scale = numbers[1];
    } else if (type == "INTEGER" || type == "INT" || type == "SMALLINT") {
        t.kind = ColumnType::Kind::Number;
        t.precision = 38;
    } else if (StartsWith(type, "FLOAT") || type == "REAL" || StartsWith(type, "DOUBLE") ||
               StartsWith(type, "BINARY_")) {
        t.kind = ColumnType::Kind::Number;
    } else if (StartsWith(type, "VARCHAR") || StartsWith(type, "CHAR") || StartsWith(type, "NVARCHAR") ||
               StartsWith(type, "NCHAR")) {
        t.kind = ColumnType::Kind::Text;
        t.length = numbers.empty() ? 1 : numbers[0];
        t.characters = StartsWith(type, "N");
        if (numbers.empty() && StartsWith(type, "VARCHAR")) t.kind = ColumnType::Kind::Other;  // no limit written
    } else if (type == "DATE" || StartsWith(type, "TIMESTAMP")) {
        t.kind = ColumnType::Kind::Date;
    }
    return t;
}

}  // namespace engine
