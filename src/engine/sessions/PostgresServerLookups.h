#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace data {
class EngineSession;
}

namespace engine {

// Runs a plain server statement (parameters :1, :2...) with `values` and
// returns its rows: how the PostgreSQL target reads the server's own tables,
// through libpq or ODBC alike.
std::vector<std::vector<data::Value>> ServerRows(data::EngineSession& session, const std::string& sql,
                                                 const std::vector<data::Value>& values = {});

// The server's name of a table or sequence given by its dotted Oracle name
// ("KORAX_VEN.SQ_X"), as to_regclass reads it.
std::string ServerObjectOf(const std::string& dottedName);

// A user name as Oracle reads it, made the server's role name: unquoted it
// is case-blind (Oracle's upper case, PostgreSQL's lower case), between
// double quotes it is kept as written.
std::string ServerRoleName(std::string_view user);

// Where a session's translations hold: the server, its port and the database's name.
std::string WhereOf(data::EngineSession& session);

}  // namespace engine
