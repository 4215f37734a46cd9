#pragma once

#include "Engine.h"

namespace data {

// A database behind an ODBC driver, through the unixODBC driver manager.
// Parameter lines read: "Database", an ODBC connection string
// ("DRIVER={PostgreSQL Unicode};Servername=...;Database=...") or a data
// source name of odbc.ini, which holds no password (OdbcConnectionText
// refuses one); "User_Name", which takes the place of any UID in it; and
// "Password", which reaches the driver only as the PWD attribute of
// SQLDriverConnect, never in a message.
// A logon gives up after kLoginTimeoutSeconds (SQL_ATTR_LOGIN_TIMEOUT). On
// PostgreSQL's driver the session reads large results a batch at a time
// (UseDeclareFetch=1, Fetch=kDriverFetchRows: without them psqlodbc reads a
// whole result into memory before the first row), undoes a refused
// statement alone (Protocol=7.4-2: the driver reads inside a transaction of
// its own even when each statement commits by itself) and writes
// no driver logs (CommLog=0, Debug=0); the connection string may set each
// of these itself. A lock is waited for kLockWaitMilliseconds (PostgreSQL's
// lock_timeout). Errors are OdbcError.
class OdbcEngine : public Engine {
public:
    static constexpr int kLoginTimeoutSeconds = 15;
    static constexpr int kDriverFetchRows = 1000;

    std::unique_ptr<EngineSession> Open(const ParameterList& parameters) override;
};

}  // namespace data
