#pragma once

#include <string>
#include <vector>

#include "Value.h"

namespace data {
class PgSession;
}

namespace engine {

// Runs a plain server statement (parameters :1, :2...) with `values` and
// returns its rows: how the PostgreSQL target reads the server's own tables.
std::vector<std::vector<data::Value>> ServerRows(data::PgSession& session, const std::string& sql,
                                                 const std::vector<data::Value>& values = {});

// The server's name of a table or sequence given by its dotted Oracle name
// ("KORAX_VEN.SQ_X"), as to_regclass reads it.
std::string ServerObjectOf(const std::string& dottedName);

// Where a session's translations hold: the server, its port and the database's name.
std::string WhereOf(data::PgSession& session);

}  // namespace engine
