#include "OdbcError.h"

#include <sqlext.h>

#include <cstdio>

#include "OdbcText.h"
#include "PgError.h"
#include "TextUtil.h"

namespace data {

namespace {

// "[unixODBC][Driver Manager]Data source ..." without the bracketed sources,
// a server's "ERROR:  " level and psqlodbc's trailing "Error while executing
// the query", on one line.
std::string CleanMessage(std::string_view message) {
    std::string_view text = Trim(message);
    while (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) break;
        text = Trim(text.substr(close + 1));
    }
    for (const std::string_view level : {"ERROR:", "FATAL:"})
        if (text.starts_with(level)) text = Trim(text.substr(level.size()));
    std::string line = OneLine(text);
    for (const std::string_view tail : {";Error while executing the query", "; Error while executing the query"})
        if (line.ends_with(tail)) line.resize(line.size() - tail.size());
    while (!line.empty() && (line.back() == ';' || line.back() == ' ')) line.pop_back();
    return line;
}

std::string OraPrefix(int code) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d", code);
    return prefix;
}

}  // namespace

OdbcDbms DbmsOfName(std::string_view dbmsName) {
    const std::string upper = UpperAscii(Trim(dbmsName));
    if (upper.starts_with("ORACLE")) return OdbcDbms::Oracle;
    if (upper.starts_with("POSTGRESQL")) return OdbcDbms::PostgreSQL;
    return OdbcDbms::Other;
}

std::vector<OdbcDiagnostic> DiagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::vector<OdbcDiagnostic> diagnostics;
    if (!handle) return diagnostics;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLWCHAR> message(1024);
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                      static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(static_cast<std::size_t>(length) + 1);
            rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc)) break;
        const std::size_t units = std::min(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)), message.size());
        diagnostics.push_back(
            {Utf8Of(state, 5), static_cast<int>(native), CleanMessage(Utf8Of(message.data(), units))});
    }
    return diagnostics;
}

std::string OracleErrorText(int nativeCode, std::string_view message) {
    std::string text = CleanMessage(message);
    if (nativeCode == 0) return text;
    const std::string prefix = OraPrefix(nativeCode);
    // The driver's own "ORA-00942: " goes; ours stands in its place.
    if (text.starts_with(prefix)) {
        text.erase(0, prefix.size());
        while (!text.empty() && (text.front() == ':' || text.front() == ' ')) text.erase(0, 1);
    }
    return text.empty() ? prefix : prefix + ": " + text;
}

OdbcError ErrorOfDiagnostics(const std::vector<OdbcDiagnostic>& diagnostics, OdbcDbms dbms) {
    if (diagnostics.empty()) return OdbcError("o driver ODBC não informou o motivo", 0, "", 0);
    // The first record is the cause; later ones (psqlodbc's, the driver
    // manager's) repeat or follow from it.
    const OdbcDiagnostic& first = diagnostics.front();
    const std::string origin =
        " (SQLSTATE " + first.sqlState + ", código nativo " + std::to_string(first.nativeCode) + ")";
    if (dbms == OdbcDbms::Oracle)
        return OdbcError(OracleErrorText(first.nativeCode, first.message) + origin, first.nativeCode, first.sqlState,
                         first.nativeCode);
    const int code = dbms == OdbcDbms::PostgreSQL ? OracleCodeOfSqlState(first.sqlState, first.message) : 0;
    if (code == 0) return OdbcError(first.message + origin, 0, first.sqlState, first.nativeCode);
    return OdbcError(OraPrefix(code) + ": " + OracleConditionText(code) + ": " + first.message + origin, code,
                     first.sqlState, first.nativeCode);
}

}  // namespace data
