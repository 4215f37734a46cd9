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

// Raises `e` in the engine's words, as the error of its client that
// `remade(message, code)` makes.
template <class Remade>
[[noreturn]] void ThrowAsOracle(const data::EngineError& e, const std::string& sqlState, const std::string& context,
                                Remade remade) {
    if (sqlState == "NGORA") {
        // The function's own "ORA-nnnnn: ...", without the client's note of the SQLSTATE.
        std::string message = e.what();
        if (const std::size_t note = message.rfind(" (SQLSTATE NGORA"); note != std::string::npos) message.resize(note);
        throw data::EngineError(message, OracleCodeOf(message));
    }
    for (const auto& rule : kRules)
        if (e.Code() == 0 && sqlState == rule.sqlState && std::string(e.what()).rfind(rule.starts, 0) == 0)
            throw remade(OracleMessage(rule.code, rule.text) + ": " + e.what() + " (" + context + ")", rule.code);
    throw remade(std::string(e.what()) + " (" + context + ")", e.Code());
}

}  // namespace

void ThrowPostgresErrorAsOracle(const data::PgError& e, const std::string& context) {
    ThrowAsOracle(e, e.SqlState(), context,
                  [&](const std::string& message, int code) { return data::PgError(message, code, e.SqlState()); });
}

void ThrowPostgresErrorAsOracle(const data::OdbcError& e, const std::string& context) {
    ThrowAsOracle(e, e.SqlState(), context, [&](const std::string& message, int code) {
        return data::OdbcError(message, code, e.SqlState(), e.NativeCode());
    });
}

}  // namespace engine
