#include "SqliteErrorRules.h"

#include "OracleError.h"

namespace engine {

namespace {

struct Rule {
    const char* prefix;
    int code;
    const char* text;
};

// SQLite's texts by their start.
constexpr Rule kRules[] = {
    {"no such table: ", 942, "table or view does not exist: "},
    {"no such column: ", 904, "invalid identifier: "},
    {"ambiguous column name: ", 918, "column ambiguously defined: "},
    {"no such function: ", 904, "invalid identifier: "},
    {"misuse of aggregate", 934, "group function is not allowed here: "},
    {"aggregate functions are not allowed", 934, "group function is not allowed here: "},
    {"misuse of window function", 30483, "window functions are not allowed here: "},
    {"UNIQUE constraint failed: ", 1, "unique constraint violated: "},
    {"NOT NULL constraint failed: ", 1400, "cannot insert NULL into "},
    {"FOREIGN KEY constraint failed", 2291, "integrity constraint violated: "},
    {"CHECK constraint failed: ", 2290, "check constraint violated: "},
    {"sub-select returns ", 913, "too many values: "},
    // another process holds the database past the module's lock wait
    {"database is locked", 54, "resource busy and acquire with NOWAIT specified or timeout expired: "},
    // SQLite's own nesting limits, reached below the engine's
    {"Expression tree is too large", 3095, "expression level is too deep: "},
    {"parser stack overflow", 3095, "expression level is too deep: "},
    // SQLite's other limits, reached by statements the engine let through
    {"string or blob too big", 1489, "result of string concatenation is too long: "},
    {"too many columns", 1792, "maximum number of columns in a table or view is 1000: "},
    {"statement too long", 24373, "invalid length specified for statement: "},
};

// Texts that SQLite words with a number first ("1st ORDER BY term out of range").
constexpr Rule kInnerRules[] = {
    {"ORDER BY term out of range", 1785, "ORDER BY item must be the number of a SELECT-list expression: "},
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

data::EngineError SqliteErrorAsOracle(const std::string& message, const std::string& context) {
    if (const int code = OracleCodeOf(message)) return data::EngineError(message, code);
    for (const auto& rule : kInnerRules)
        if (message.find(rule.prefix) != std::string::npos)
            return data::EngineError(OracleMessage(rule.code, rule.text + message) + " (" + context + ")", rule.code);
    for (const auto& rule : kRules) {
        if (!StartsWith(message, rule.prefix)) continue;
        // A prefix that ends in a space is followed by what it names; the others keep the whole text.
        const std::string prefix = rule.prefix;
        const std::string detail = prefix.back() == ' ' ? message.substr(prefix.size()) : message;
        return data::EngineError(OracleMessage(rule.code, rule.text + detail) + " (" + context + ")", rule.code);
    }
    return data::EngineError(context + ": " + message);
}

}  // namespace engine
