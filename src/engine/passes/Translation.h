#pragma once

#include <string>
#include <vector>

#include "Ast.h"

namespace engine {

// The SQL a translation is printed in.
enum class Target { Sqlite, Postgres };

// On PostgreSQL a call of one of the registry's routines runs in the engine,
// not on the server: PL/SQL calls, and routine calls in a query whose
// arguments read no column. Its arguments are computed by the server
// (`argumentsSql`, a SELECT of them, whose $k is the statement's parameter
// argumentParameters[k-1]); its result reaches the statement as parameter
// `parameter` (0 for a PL/SQL call).
struct ClientCall {
    std::string routine;  // upper-cased dotted name
    std::string argumentsSql;
    std::vector<int> argumentParameters;
    int parameter = 0;
};

struct TranslatedColumn {
    std::string heading;  // the name Oracle reports
    ValueType type = ValueType::Unknown;
};

// One Oracle statement made ready for its target.
struct Translation {
    StatementKind kind = StatementKind::Select;
    std::string sql;                        // SQLite SQL, parameters as ?1, ?2, ...; PostgreSQL's with $1, $2, ...
    std::vector<std::string> parameters;    // distinct names, as first written
    std::vector<TranslatedColumn> columns;  // result columns of a SELECT
    std::vector<std::string> sequences;     // sequences the statement draws from
    std::string role, secret;               // SET ROLE
    // PostgreSQL: the parameter that carries SYSDATE (0: none), and the
    // routine calls the engine makes before running the statement.
    int clockParameter = 0;
    std::vector<ClientCall> clientCalls;
};

}  // namespace engine
