#pragma once

#include <string>
#include <string_view>

#include "DataError.h"

struct pg_conn;
struct pg_result;

namespace data {

// A refusal of a PostgreSQL server. The message reads as the module's
// Oracle-style errors ("ORA-00001: unique constraint violated: <the server's
// message> (SQLSTATE 23505)") and Code() is the ORA number wherever Oracle has
// an error for the condition, 0 otherwise; the server's own code stays in
// SqlState().
class PgError : public EngineError {
public:
    PgError(const std::string& message, int oracleCode, std::string sqlState)
        : EngineError(message, oracleCode), sqlState_(std::move(sqlState)) {}
    const std::string& SqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

// The ORA number Oracle raises for the condition of a SQLSTATE, 0 when it has
// none. `serverMessage` tells apart conditions PostgreSQL shares one code for
// (a missing parent row and a remaining child row are both 23503).
int OracleCodeOfSqlState(const std::string& sqlState, const std::string& serverMessage = {});

// Oracle's words for the condition of an ORA number the module maps to ("" for
// any other): the ODBC engine words PostgreSQL's refusals as this engine does.
const char* OracleConditionText(int code);

// libpq's own texts run over several lines ("...unexpectedly\n\tThis probably
// means..."): one line, its breaks and indents made single blanks.
std::string OneLine(std::string_view text);

// The error of a failed result (or of the connection when there is no
// result), in the form above.
PgError ErrorOfResult(const pg_conn* connection, const pg_result* result);

}  // namespace data
