#pragma once

#include <string>
#include <string_view>

namespace data {

// A database as a command line or a host names it: a database file's path,
// or a server's connection text (a postgresql:// URI or libpq
// "keyword=value" text). Read once, before anything touches the file system
// or the network; it then knows its kind and shows itself in messages with
// any password part masked and cut to a length a message can carry.
class DatabaseText {
public:
    enum class Kind { File, Server };
    // No path the system opens is longer, and no server text needs to be.
    static constexpr std::size_t kMaxLength = 4096;

    // Refuses (DataError, showing the text as Show does) an empty text, a
    // text longer than kMaxLength, a server text that holds a password (a
    // password travels in no connection text: it would show in the process
    // list and in messages) and a server text libpq cannot read.
    static DatabaseText Read(std::string text);

    Kind kind() const { return kind_; }
    bool IsServer() const { return kind_ == Kind::Server; }
    // The text as given, for the engine that opens it.
    const std::string& Text() const { return text_; }
    // The text for a message: Show(Text()).
    std::string Shown() const { return Show(text_); }

    // Any text meant as a database, for a message: a URI's password
    // ("user:***@") and any "password" keyword or URI parameter masked,
    // control characters escaped, cut past 120 characters with the full
    // length said.
    static std::string Show(std::string_view text);

private:
    DatabaseText(std::string text, Kind kind) : text_(std::move(text)), kind_(kind) {}

    std::string text_;
    Kind kind_;
};

}  // namespace data
