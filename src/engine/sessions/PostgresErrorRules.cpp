#include "PostgresErrorRules.h"

#include "OracleError.h"

namespace engine {

namespace {

struct Rule {
    const char* sqlState;
    const char* starts;
    int code;
    const char* text;
};

// Conditions the data layer leaves without an Oracle code.
constexpr Rule kRules[] = {
    {"42P20", "window functions are not allowed", 30483, "window functions are not allowed here"},
    {"42803", "aggregate functions are not allowed", 934, "group function is not allowed here"},
    {"55000", "currval of sequence", 8002, "sequence CURRVAL is not yet defined in this session"},
    {"22008", "timestamp out of range", 1841, "(full) year must be between -4713 and +9999, and not be 0"},
    {"42P10", "ORDER BY position", 1785, "ORDER BY item must be the number of a SELECT-list expression"},
};

}  // namespace

void ThrowPostgresErrorAsOracle(const data::PgError& e, const std::string& context) {
    if (e.SqlState() == "NGORA") {
        std::string message = e.what();
        const std::string suffix = " (SQLSTATE NGORA)";
        if (message.size() >= suffix.size() &&
            message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0)
            message.resize(message.size() - suffix.size());
        throw data::EngineError(message, OracleCodeOf(message));
    }
    for (const auto& rule : kRules)
        if (e.Code() == 0 && e.SqlState() == rule.sqlState && std::string(e.what()).rfind(rule.starts, 0) == 0)
            throw data::PgError(OracleMessage(rule.code, rule.text) + ": " + e.what() + " (" + context + ")", rule.code,
                                e.SqlState());
    throw data::PgError(std::string(e.what()) + " (" + context + ")", e.Code(), e.SqlState());
}

}  // namespace engine
