#pragma once

#include <string>
#include <string_view>

namespace data {

class PgSession;

// Rows sent to the server with COPY ... FROM STDIN in its text format, for
// bulk loading: the rows travel in large chunks, not one round trip each.
// A value is given as the text the column's input takes, or as NULL.
class PgCopy {
public:
    // `table` and `columns` are already quoted as the server needs them.
    PgCopy(PgSession& session, const std::string& table, const std::string& columns);
    ~PgCopy();
    PgCopy(const PgCopy&) = delete;
    PgCopy& operator=(const PgCopy&) = delete;

    void Value(std::string_view text);
    void Null();
    void EndRow();
    // Sends what is left and ends the COPY; raises PgError (naming the table)
    // when the server refused a row. Returns the rows the server took.
    long long Finish();

private:
    void Field();
    void Flush();

    PgSession& session_;
    std::string table_;
    std::string buffer_;
    bool rowStarted_ = false;
    bool finished_ = false;
};

}  // namespace data
