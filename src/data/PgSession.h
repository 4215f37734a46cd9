#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Engine.h"
#include "PgValues.h"

struct pg_conn;
struct pg_result;

namespace data {

struct PgConnectionCloser {
    void operator()(pg_conn* connection) const;
};
// An open libpq connection, finished when it goes.
using PgConnection = std::unique_ptr<pg_conn, PgConnectionCloser>;

struct PgResultClearer {
    void operator()(pg_result* result) const;
};
// A libpq result, cleared when it goes.
using PgResult = std::unique_ptr<pg_result, PgResultClearer>;

// Where a result column comes from: its table ("schema.table"), column and
// whether the column refuses NULL.
struct PgColumnOrigin {
    std::string table;
    std::string column;
    bool notNull = false;
};

// One session on a PostgreSQL server. Outside a transaction every statement
// commits by itself; inside one, each statement runs under a savepoint, so
// that a refused statement is undone alone and the transaction goes on, as
// in Oracle (PostgreSQL would otherwise refuse everything up to the rollback).
// A forward read opened outside a transaction runs in a transaction of its
// own, so that the server produces its rows as they are fetched instead of
// storing the whole result first; that transaction commits when its last
// read closes, or as soon as anything but a read runs on the session (its
// cursors are held: the server then keeps the rest of their rows for them).
// No answer is waited for without limit: the server ends a statement at its
// statement timeout; past that and a grace period (a stopped server process,
// a network that lost it) the session gives the connection up (Lost()). A
// TERM or INT that the process holds back cancels the statement under way.
class PgSession : public EngineSession {
public:
    // The wait for an answer past the statement timeout, at most.
    static constexpr int kGraceMilliseconds = 30000;
    // The wait for the answer to a cancel asked by a held TERM or INT.
    static constexpr int kStopGraceMilliseconds = 5000;

    explicit PgSession(PgConnection connection);
    ~PgSession() override;

    std::unique_ptr<EngineStatement> Prepare(const std::string& sql) override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    std::string LastError() const override;
    // Whether the caller's transaction is open (a forward read's own does not count).
    bool InTransaction() const;
    bool Lost() const override;
    long long ServerProcess() const override;

    // The server's statement timeout that bounds the wait for each answer.
    void SetStatementTimeout(int milliseconds) { statementTimeout_ = milliseconds; }
    int StatementTimeout() const { return statementTimeout_; }

    // For the statements of this session.
    pg_conn* Handle() const { return connection_.get(); }
    // Runs one statement that `send` hands to libpq (a PQsend... call,
    // returning 1 when sent), under the savepoint inside a transaction;
    // raises PgError when its result is a failure.
    PgResult RunStatement(const std::function<int()>& send);
    // Runs text without parameters, raising PgError when it fails.
    PgResult Execute(const std::string& sql);
    // The answer to what was sent, as PQexec gives it (the first failure, or
    // the last result; a COPY's start as soon as it comes). Raises PgError
    // when no answer came within the bounds above.
    PgResult Await();
    // A forward read begins: in the caller's transaction (0), or in the reads'
    // own, opened when none is, whose serial it returns for EndRead.
    long long BeginRead();
    // The read of BeginRead closed its cursor: the reads' own transaction
    // commits with its last read.
    void EndRead(long long readTransaction) noexcept;
    // Commits the reads' own transaction, if open, before a statement that is
    // no read: that one commits by itself, as outside any transaction.
    void EndReadTransaction();
    // Runs clean-up text (CLOSE, DEALLOCATE) whose failure changes nothing.
    void ExecuteQuietly(const std::string& sql) noexcept;
    // Continues on `other`'s connection, finishing this one's (a logon anew
    // as another role); `other` is left without a connection.
    void TakeOver(PgSession& other);
    // A name no other server object of this session has ("neogrid_c7").
    std::string NextName(const char* prefix);
    // Origin of column `column` (from 1) of table `table`, looked up once
    // per table.
    PgColumnOrigin OriginOf(PgOid table, int column);

private:
    // Waits until a result can be read without blocking; false when the
    // connection broke meanwhile (the result then says how).
    bool WaitForInput();
    // Runs text as it is: no ending of the reads' transaction.
    PgResult Run(const std::string& sql);
    [[noreturn]] void GiveUp(const std::string& why);

    PgConnection connection_;
    int statementTimeout_ = 0;  // 0: not known yet (the logon's own statements)
    bool givenUp_ = false;
    // The bounds of the answer being awaited.
    std::chrono::steady_clock::time_point sent_, giveUpAt_;
    bool cancelled_ = false;
    long long serial_ = 0;
    long long readTransaction_ = 0;  // serial of the reads' own transaction; 0: none
    int readsOpen_ = 0;              // the reads still open in it
    std::map<PgOid, std::map<int, PgColumnOrigin>> origins_;
};

// "user@host:port/database" of a connection, from what libpq parsed: never
// the connection text itself, which may be a URI carrying a password.
std::string ServerTarget(const pg_conn* connection);

// Whether a result is a success (rows, a command's end, an empty text).
bool Succeeded(const pg_result* result);

}  // namespace data
