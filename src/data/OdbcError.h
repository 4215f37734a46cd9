#pragma once

#include <sql.h>

#include <string>
#include <string_view>
#include <vector>

#include "DataError.h"

namespace data {

// The database product behind an ODBC data source, as its driver reports it
// (SQLGetInfo SQL_DBMS_NAME): it decides how the driver's errors read.
enum class OdbcDbms { Oracle, PostgreSQL, Other };
OdbcDbms DbmsOfName(std::string_view dbmsName);

// One diagnostic record of a handle (SQLGetDiagRec).
struct OdbcDiagnostic {
    std::string sqlState;
    int nativeCode = 0;
    std::string message;  // one line, without the "[vendor][component]" prefixes
};

// Every diagnostic record a handle holds now.
std::vector<OdbcDiagnostic> DiagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle);

// A refusal of an ODBC driver or its database. Code() is the ORA number: an
// Oracle driver's native code, or for PostgreSQL the number the libpq engine
// gives the same SQLSTATE; 0 otherwise. SqlState() and NativeCode() are the
// driver's own.
class OdbcError : public EngineError {
public:
    OdbcError(const std::string& message, int oracleCode, std::string sqlState, int nativeCode)
        : EngineError(message, oracleCode), sqlState_(std::move(sqlState)), nativeCode_(nativeCode) {}
    const std::string& SqlState() const { return sqlState_; }
    int NativeCode() const { return nativeCode_; }

private:
    std::string sqlState_;
    int nativeCode_;
};

// An Oracle error as Oracle shows it: "ORA-00942: table or view does not
// exist" from native code 942 and the driver's message (which may carry
// its own "[Oracle][ODBC][Ora]ORA-00942: " before the words). The code is
// zero-padded to five digits; native code 0 (an error of the driver itself)
// leaves the message as it is.
std::string OracleErrorText(int nativeCode, std::string_view message);

// The error of a failed call in the form above, from its diagnostics: the
// first record, which holds the cause, with its SQLSTATE and native code.
OdbcError ErrorOfDiagnostics(const std::vector<OdbcDiagnostic>& diagnostics, OdbcDbms dbms);

}  // namespace data
