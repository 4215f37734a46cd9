#include "PgError.h"

#include <libpq-fe.h>

#include <cstdio>
#include <string_view>

#include "TextUtil.h"

namespace data {

namespace {

struct OracleCondition {
    std::string_view sqlState;  // a class ("08") matches every code in it
    int code;
    const char* text;
};

// Oracle's words for the conditions the module meets; the first match wins.
constexpr OracleCondition kConditions[] = {
    {"23505", 1, "unique constraint violated"},
    {"23502", 1400, "cannot insert NULL"},
    {"22001", 12899, "value too large for column"},
    {"22003", 1438, "value larger than specified precision allowed for this column"},
    {"22012", 1476, "divisor is equal to zero"},
    {"42P01", 942, "table or view does not exist"},
    {"55P03", 54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {"23514", 2290, "check constraint violated"},
    {"42703", 904, "invalid identifier"},
    {"42883", 904, "invalid identifier"},
    {"42702", 918, "column ambiguously defined"},
    {"42P07", 955, "name is already used by an existing object"},
    {"21000", 1427, "single-row subquery returns more than one row"},
    {"40P01", 60, "deadlock detected while waiting for resource"},
    {"57014", 1013, "user requested cancel of current operation"},
    {"42501", 1031, "insufficient privileges"},
    {"25006", 16000, "database open for read-only access"},
    {"28P01", 1017, "invalid username/password; logon denied"},
    {"28000", 1017, "invalid username/password; logon denied"},
    {"57P01", 3113, "end-of-file on communication channel"},
    {"57P02", 3113, "end-of-file on communication channel"},
    {"57P03", 3113, "end-of-file on communication channel"},
    {"08", 3113, "end-of-file on communication channel"},
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

const char* OracleText(int code) {
    if (code == 2291) return "integrity constraint violated - parent key not found";
    if (code == 2292) return "integrity constraint violated - child record found";
    if (code == 1722) return "invalid number";
    for (const auto& condition : kConditions)
        if (condition.code == code) return condition.text;
    return "";
}

std::string Field(const pg_result* result, int field) {
    const char* text = result ? PQresultErrorField(result, field) : nullptr;
    return text ? text : "";
}

}  // namespace

const char* OracleConditionText(int code) { return OracleText(code); }

std::string OneLine(std::string_view text) {
    std::string line;
    bool blank = false;
    for (const char c : text) {
        const bool isBlank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (isBlank && !blank) line += ' ';
        if (!isBlank) line += c;
        blank = isBlank;
    }
    return line;
}

int OracleCodeOfSqlState(const std::string& sqlState, const std::string& serverMessage) {
    if (sqlState == "23503") return StartsWith(serverMessage, "update or delete") ? 2292 : 2291;
    // Text that is no number: Oracle's invalid number only for numeric targets.
    if (sqlState == "22P02") {
        for (const char* type :
             {"type numeric", "type integer", "type bigint", "type smallint", "type double", "type real"})
            if (serverMessage.find(type) != std::string::npos) return 1722;
        return 0;
    }
    for (const auto& condition : kConditions)
        if (StartsWith(sqlState, condition.sqlState)) return condition.code;
    return 0;
}

PgError ErrorOfResult(const pg_conn* connection, const pg_result* result) {
    std::string sqlState = Field(result, PG_DIAG_SQLSTATE);
    std::string primary = Field(result, PG_DIAG_MESSAGE_PRIMARY);
    const std::string detail = Field(result, PG_DIAG_MESSAGE_DETAIL);
    if (primary.empty()) {
        // No diagnostics from the server: libpq's own words (lost connection, no memory).
        const char* text = result ? PQresultErrorMessage(result) : nullptr;
        if (!text || !*text) text = connection ? PQerrorMessage(connection) : "";
        primary = OneLine(Trim(text));
        if (primary.empty()) primary = "falha sem mensagem do servidor";
        if (sqlState.empty() && connection && PQstatus(connection) == CONNECTION_BAD) sqlState = "08006";
    }
    std::string text = primary;
    if (!detail.empty()) text += "; " + detail;
    if (!sqlState.empty()) text += " (SQLSTATE " + sqlState + ")";
    const int code = OracleCodeOfSqlState(sqlState, primary);
    if (code == 0) return PgError(text, 0, sqlState);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return PgError(prefix + std::string(OracleText(code)) + ": " + text, code, sqlState);
}

}  // namespace data
