#pragma once

#include "Engine.h"

namespace data {

// PostgreSQL through libpq behind the engine interface: statements reach the
// server as written, their ":name" and ":1" markers as "$n" with the values
// apart. Parameter lines read: "Database", a "postgresql://" URI or libpq
// "keyword=value" text (host, port, dbname, sslmode, ...) that holds no
// password (DatabaseText refuses one); "User_Name", which takes the place of
// any user in "Database"; "Password", and "Password_For", the target that
// password was made for (PgLogonTarget::KeywordText): with it, the password
// goes only to that server, port, database and user, after libpq's own
// sources (password file, service file) had none; without it, the password
// goes to the target as given; "Password_Hint", what a refusal for want of
// a password adds (why no password was given). No password goes to a server that asks for it
// in clear text (ConnectWithoutClearTextPassword). The password travels to
// libpq as a value of its own, never inside a connection text, and no
// message shows it. Errors are PgError.
// Nothing waits without limit: a connection is made within connect_timeout
// (kConnectTimeoutSeconds unless the database text sets its own), TCP
// keepalives find a peer that vanished, every statement is bounded by the
// server's statement_timeout (kDefaultStatementTimeoutSeconds unless the
// database text, through options=-c statement_timeout=..., the role or the
// database set one), and a lock is waited for kLockWaitMilliseconds.
class PgEngine : public Engine {
public:
    static constexpr int kConnectTimeoutSeconds = 15;
    static constexpr int kDefaultStatementTimeoutSeconds = 3600;

    std::unique_ptr<EngineSession> Open(const ParameterList& parameters) override;
};

}  // namespace data
