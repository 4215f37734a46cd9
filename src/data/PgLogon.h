#pragma once

#include <string>
#include <vector>

#include "PgSession.h"

namespace data {

// Where a logon goes, as libpq resolved it from the connection text, the
// environment and its defaults: the server (host name, address or socket
// folder), its port, the database and the user. The same key libpq's
// password file matches a password with.
struct PgLogonTarget {
    std::string host, port, database, user;

    bool operator==(const PgLogonTarget&) const = default;
    // "user@host:port/database", for messages.
    std::string Shown() const;
    // The target as libpq keywords ("host='...' port='...' dbname='...' user='...'").
    std::string KeywordText() const;
    // Reads what KeywordText wrote; an absent keyword is empty.
    static PgLogonTarget FromKeywordText(const std::string& text);
};

// The target of a connection, made or failed.
PgLogonTarget LogonTargetOf(const pg_conn* connection);

// Connects as PQconnectdbParams(keywords, values, 1) does (a failure is a
// connection whose status says so), except that no password ever goes to a
// server that asks for it in clear text (authentication methods password,
// ldap, pam, radius): on a channel that is not encrypted each authentication
// request is read from the socket before libpq answers it, and a clear-text
// one ends the attempt with PgError, nothing sent; on an encrypted channel
// (SSL or GSSAPI), where the requests cannot be read, a password goes only
// with channel binding (libpq's channel_binding=require: SCRAM, which never
// shows the password). libpq's connect_timeout bounds the whole wait.
PgConnection ConnectWithoutClearTextPassword(std::vector<const char*> keywords, std::vector<const char*> values);

}  // namespace data
