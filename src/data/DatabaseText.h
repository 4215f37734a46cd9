#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace data {

// A database as a command line or a host names it: a database file's path,
// a PostgreSQL server's connection text (a postgresql:// URI or libpq
// "keyword=value" text), or an ODBC data source ("odbc:" and an ODBC
// connection string or data source name, OdbcConnectionText). Read once, before anything touches the file system
// or the network, and passed on as it is: it knows its kind, where a settings
// file may lie beside it, and shows itself in messages with any password part
// masked and cut to a length a message can carry. Every question "is this a
// server or a file?" is answered here and nowhere else; another kind of
// database (a data source of another client) is one more Kind.
class DatabaseText {
public:
    enum class Kind { File, PostgresServer, OdbcSource };
    static constexpr std::string_view kOdbcPrefix = "odbc:";
    // No path the system opens is longer, and no server text needs to be.
    static constexpr std::size_t kMaxLength = 4096;

    // Refuses (DataError, showing the text as Show does) an empty text, a
    // text longer than kMaxLength, a server text that holds a password (a
    // password travels in no connection text: it would show in the process
    // list and in messages), a server text libpq cannot read, and an ODBC
    // text that OdbcConnectionText refuses (a password, a stray ';', braces
    // out of place, nothing after "odbc:").
    static DatabaseText Read(std::string text);
    // The kind of database a text names, without any check: for a
    // connection's parameter line that reaches an engine as text.
    static Kind KindOf(std::string_view text);

    Kind kind() const { return kind_; }
    bool IsFile() const { return kind_ == Kind::File; }
    bool IsPostgresServer() const { return kind_ == Kind::PostgresServer; }
    bool IsOdbcSource() const { return kind_ == Kind::OdbcSource; }
    // A database that is no file: a server, reached directly or through ODBC,
    // which checks passwords itself and has no folder of its own.
    bool IsServer() const { return kind_ != Kind::File; }
    // The text as given, for the engine that opens it.
    const std::string& Text() const { return text_; }
    // The ODBC connection string or data source name of an "odbc:" text
    // (what follows the prefix); the text itself for another kind.
    static std::string_view OdbcSourceOf(std::string_view text);
    // The folder a database file lies in (the current one for a bare name),
    // where its settings file is looked for; nothing for a server or a data source.
    std::optional<std::filesystem::path> Folder() const;
    // The text for a message: Show(Text()).
    std::string Shown() const { return Show(text_); }

    // Any text meant as a database, for a message: a URI's password
    // ("user:***@") and any "password" keyword or URI parameter masked, an
    // ODBC text's PWD or Password attribute masked,
    // control characters escaped, cut past 120 characters with the full
    // length said.
    static std::string Show(std::string_view text);

private:
    DatabaseText(std::string text, Kind kind) : text_(std::move(text)), kind_(kind) {}

    std::string text_;
    Kind kind_;
};

}  // namespace data
