#include "PgCopy.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "PgError.h"
#include "PgSession.h"

namespace data {

namespace {

constexpr std::size_t kChunk = 1 << 20;

}  // namespace

PgCopy::PgCopy(PgSession& session, const std::string& table, const std::string& columns)
    : session_(session), table_(table) {
    const std::string copy = "COPY " + table + " (" + columns + ") FROM STDIN";
    if (PQsendQuery(session_.Handle(), copy.c_str()) != 1) {
        const PgError error = ErrorOfResult(session_.Handle(), nullptr);
        throw PgError("COPY em " + table_ + ": " + error.what(), error.Code(), error.SqlState());
    }
    const PgResult started = session_.Await();
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        const PgError error = ErrorOfResult(session_.Handle(), started.get());
        throw PgError("COPY em " + table_ + ": " + error.what(), error.Code(), error.SqlState());
    }
    buffer_.reserve(kChunk + 4096);
}

PgCopy::~PgCopy() {
    if (finished_) return;
    // Abandoned (an exception on the way): the server discards the rows.
    if (session_.Lost()) return;
    PQputCopyEnd(session_.Handle(), "carga interrompida");
    try {
        session_.Await();
    } catch (const PgError&) {
        // The connection went with the load; nothing is left to end.
    }
}

void PgCopy::Field() {
    if (rowStarted_) buffer_ += '\t';
    rowStarted_ = true;
}

void PgCopy::Value(std::string_view text) {
    Field();
    // The text format's escapes: backslash, and the characters that end a field or a row.
    for (const char c : text) {
        switch (c) {
            case '\\': buffer_ += "\\\\"; break;
            case '\t': buffer_ += "\\t"; break;
            case '\n': buffer_ += "\\n"; break;
            case '\r': buffer_ += "\\r"; break;
            default: buffer_ += c;
        }
    }
}

void PgCopy::Null() {
    Field();
    buffer_ += "\\N";
}

void PgCopy::EndRow() {
    buffer_ += '\n';
    rowStarted_ = false;
    if (buffer_.size() >= kChunk) Flush();
}

void PgCopy::Flush() {
    if (buffer_.empty()) return;
    if (PQputCopyData(session_.Handle(), buffer_.data(), static_cast<int>(buffer_.size())) != 1)
        throw PgError("COPY em " + table_ + ": " + session_.LastError(), 0, "08006");
    buffer_.clear();
}

long long PgCopy::Finish() {
    Flush();
    finished_ = true;
    if (PQputCopyEnd(session_.Handle(), nullptr) != 1)
        throw PgError("COPY em " + table_ + ": " + session_.LastError(), 0, "08006");
    const PgResult result = session_.Await();
    if (!Succeeded(result.get())) {
        const PgError error = ErrorOfResult(session_.Handle(), result.get());
        throw PgError("COPY em " + table_ + ": " + error.what(), error.Code(), error.SqlState());
    }
    return std::atoll(PQcmdTuples(result.get()));
}

}  // namespace data
