#pragma once

#include <optional>
#include <string>

#include "ThrowAwayPgCluster.h"

namespace bench {

// The PostgreSQL server a benchmark runs on: the database NEOGRID_PG_URI
// names (an empty one, with a user that may create schemas and roles), left
// with what the benchmark made there, or else a throw-away server of its
// own, started as the tests start theirs and stopped when the object goes.
class PgServer {
public:
    // `leftBehind`: what the benchmark leaves in a database it is lent, for
    // the line that says so.
    explicit PgServer(const char* leftBehind);
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // The connection text of the benchmark's database, as its superuser.
    const std::string& ConnectionText() const { return text_; }

private:
    std::optional<testsupport::PgCluster> cluster_;
    std::string text_;
};

}  // namespace bench
