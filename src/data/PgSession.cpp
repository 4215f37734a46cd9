/*
 * Runs statements over one libpq connection, sending without waiting and then polling for the
 * answer up to a deadline. RunStatement wraps a statement in a savepoint when a transaction is
 * open, while Run sends text bare; both collect the answer through Await, which relies on
 * WaitForInput. Forward reads share a transaction marked by a nonzero readTransaction_, and
 * transaction control ends that one before it acts. Once the connection is given up or libpq
 * reports it bad, further statements are refused before they are sent.
 */
#include "PgSession.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "PgError.h"
#include "PgParameters.h"
#include "PgStatement.h"
#include "PgWait.h"
#include "TextUtil.h"

namespace data {

namespace {

constexpr const char* kSavepoint = "neogrid_statement";

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a wait looks for a held TERM or INT.
constexpr milliseconds kPollSlice{100};

// Rounds to the nearest tenth and writes a decimal comma: 1250 ms is 13 tenths, "1,3 s"; 30000 ms
// is 300 tenths, "30 s".
std::string Seconds(milliseconds wait) {
    const auto tenths = (wait.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "," + std::to_string(tenths % 10) : "") + " s";
}

// A statement for a connection already lost: it never reaches a server.
PgError LostConnection(const pg_conn* connection) {
    return PgError("ORA-03113: end-of-file on communication channel: a conexão com o servidor PostgreSQL " +
                       ServerTarget(connection) + " foi perdida (SQLSTATE 08006)",
                   3113, "08006");
}

}  // namespace

void PgConnectionCloser::operator()(pg_conn* connection) const { PQfinish(connection); }
void PgResultClearer::operator()(pg_result* result) const { PQclear(result); }

std::string ServerTarget(const pg_conn* connection) {
    const auto text = [](const char* s) { return std::string(s ? s : ""); };
    std::string host = text(PQhost(connection));
    const std::string port = text(PQport(connection));
    if (!port.empty()) host += ":" + port;
    return text(PQuser(connection)) + "@" + host + "/" + text(PQdb(connection));
}

bool Succeeded(const pg_result* result) {
    // A null result is what libpq gives when it has no answer to hand over, so it counts as a
    // failure.
    if (!result) return false;
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

PgSession::PgSession(PgConnection connection) : connection_(std::move(connection)) {}

PgSession::~PgSession() = default;

std::unique_ptr<EngineStatement> PgSession::Prepare(const std::string& sql) {
    if (Trim(sql).empty()) throw EngineError("Comando vazio");
    return std::make_unique<PgStatement>(*this, PrepareForPostgres(sql));
}

void PgSession::BeginTransaction() {
    // The reads' transaction has to end first: the test below would otherwise take it for one of
    // the caller's and refuse the BEGIN.
    EndReadTransaction();
    if (PQtransactionStatus(Handle()) != PQTRANS_IDLE)
        throw EngineError("BEGIN: já existe uma transação aberta nesta sessão");
    Run("BEGIN");
}

void PgSession::Commit() {
    EndReadTransaction();
    const PgResult result = Run("COMMIT");
    // A transaction the server had already failed ends in a rollback, not an error.
    if (std::string(PQcmdStatus(result.get())) == "ROLLBACK")
        throw EngineError("ORA-02091: transaction rolled back: o servidor desfez a transação em vez de confirmá-la",
                          2091);
}

void PgSession::Rollback() {
    EndReadTransaction();
    Run("ROLLBACK");
}

bool PgSession::InTransaction() const { return readTransaction_ == 0 && PQtransactionStatus(Handle()) != PQTRANS_IDLE; }

long long PgSession::BeginRead() {
    // Inside the caller's transaction readTransaction_ stays 0, and so does the returned serial,
    // which EndRead ignores. On an idle session with serial_ at 4, the first read opens
    // transaction 5; a second read joins it, also gets 5, and raises readsOpen_ to 2.
    if (readTransaction_ == 0 && PQtransactionStatus(Handle()) == PQTRANS_IDLE) {
        Run("BEGIN");
        readTransaction_ = ++serial_;
        readsOpen_ = 0;
    }
    if (readTransaction_ != 0) ++readsOpen_;
    return readTransaction_;
}

void PgSession::EndRead(long long readTransaction) noexcept {
    // The serial is compared before the count goes down. A read whose transaction was already
    // committed by another statement finds 0 or a newer serial here, and must not take a place
    // away from the reads open now.
    if (readTransaction == 0 || readTransaction != readTransaction_ || --readsOpen_ > 0) return;
    try {
        EndReadTransaction();
    } catch (...) {
        // A read's own transaction wrote nothing: its end changes nothing.
    }
}

void PgSession::EndReadTransaction() {
    if (readTransaction_ == 0) return;
    // Cleared before the COMMIT, so that a failure there does not leave a finished transaction
    // recorded as open.
    readTransaction_ = 0;
    readsOpen_ = 0;
    if (!Lost()) Run("COMMIT");
}

std::string PgSession::LastError() const { return std::string(Trim(PQerrorMessage(Handle()))); }

long long PgSession::ServerProcess() const { return PQbackendPID(Handle()); }

bool PgSession::Lost() const { return givenUp_ || PQstatus(Handle()) == CONNECTION_BAD; }

PgResult PgSession::RunStatement(const std::function<int()>& send) {
    // The reads' own transaction is guarded too. In a transaction that has already failed the
    // server would refuse a SAVEPOINT, so the statement goes without one.
    const bool guarded = PQtransactionStatus(Handle()) == PQTRANS_INTRANS;
    if (guarded) Run(std::string("SAVEPOINT ") + kSavepoint);
    if (Lost()) throw LostConnection(Handle());
    if (send() != 1) throw ErrorOfResult(Handle(), nullptr);
    PgResult result = Await();
    if (!Succeeded(result.get())) {
        // Built before the undo below, whose own commands replace the error text held by the
        // connection.
        PgError error = ErrorOfResult(Handle(), result.get());
        if (guarded && PQtransactionStatus(Handle()) == PQTRANS_INERROR) {
            // ROLLBACK TO makes the transaction usable again but keeps the savepoint; the RELEASE
            // removes it, or each refused statement would leave one more nested in the
            // transaction.
            const std::string undo =
                std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint + "; RELEASE SAVEPOINT " + kSavepoint;
            try {
                Run(undo);
            } catch (const PgError&) {
                // The statement's own failure is the one reported.
            }
        }
        throw error;
    }
    // A statement that ended the transaction (COMMIT, ROLLBACK) took the savepoint with it.
    if (guarded && PQtransactionStatus(Handle()) == PQTRANS_INTRANS)
        Run(std::string("RELEASE SAVEPOINT ") + kSavepoint);
    return result;
}

PgResult PgSession::Execute(const std::string& sql) {
    // Run sets no savepoint, so text that fails here inside the caller's transaction leaves that
    // transaction failed until it is rolled back.
    EndReadTransaction();
    return Run(sql);
}

PgResult PgSession::Run(const std::string& sql) {
    if (Lost()) throw LostConnection(Handle());
    if (PQsendQuery(Handle(), sql.c_str()) != 1) throw ErrorOfResult(Handle(), nullptr);
    PgResult result = Await();
    if (!Succeeded(result.get())) throw ErrorOfResult(Handle(), result.get());
    return result;
}

PgResult PgSession::Await() {
    sent_ = Clock::now();
    cancelled_ = false;
    // Unknown before the logon's settings: the connection's own time limit then.
    const milliseconds limit(statementTimeout_ > 0 ? statementTimeout_ : kGraceMilliseconds);
    // The deadline covers the whole answer, not each result in it. A timeout of 10000 ms gives 10
    // + 10 = 20 s, one of 60000 ms gives 60 + 30 = 90 s, and an unknown one 30 + 30 = 60 s.
    giveUpAt_ = sent_ + limit + std::min(limit, milliseconds(kGraceMilliseconds));
    PgResult last;
    while (WaitForInput()) {
        PGresult* next = PQgetResult(Handle());
        // Null marks the end of the answer; libpq accepts no new command until it has been
        // reached.
        if (!next) break;
        const ExecStatusType status = PQresultStatus(next);
        // Returned at once because libpq keeps reporting the COPY state until the copy is ended,
        // so the null that stops this loop would not come.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) return PgResult(next);
        // The first failure stands, as PQexec keeps it.
        if (last && PQresultStatus(last.get()) == PGRES_FATAL_ERROR) {
            PQclear(next);
            continue;
        }
        last.reset(next);
    }
    // A broken connection: what libpq still holds tells how.
    if (!last) last.reset(PQgetResult(Handle()));
    while (PGresult* rest = PQgetResult(Handle())) PQclear(rest);
    return last;
}

bool PgSession::WaitForInput() {
    while (PQisBusy(Handle())) {
        const auto now = Clock::now();
        // The flag keeps the cancel to one per answer, although the loop looks again at every
        // slice.
        if (!cancelled_ && StopRequested()) {
            // Whoever holds the signal ends the run as soon as the server answers.
            SendCancel(Handle());
            cancelled_ = true;
            // The stop can only bring the deadline nearer: a wait with 2 s left keeps its 2 s
            // instead of gaining the full grace.
            giveUpAt_ = std::min(giveUpAt_, now + milliseconds(kStopGraceMilliseconds));
        }
        if (now >= giveUpAt_)
            GiveUp(cancelled_
                       ? "não respondeu ao cancelamento pedido por TERM ou INT em " +
                             Seconds(std::chrono::duration_cast<milliseconds>(now - sent_))
                       : "não respondeu em " + Seconds(std::chrono::duration_cast<milliseconds>(now - sent_)) +
                             " (tempo limite de comando " + Seconds(milliseconds(statementTimeout_)) +
                             " e mais a espera de " +
                             Seconds(std::min(milliseconds(statementTimeout_), milliseconds(kGraceMilliseconds))) +
                             ")");
        pollfd socket{PQsocket(Handle()), POLLIN, 0};
        // GiveUp does not return, so the deadline is still ahead here. The cast drops fractions of
        // a millisecond; the added one keeps the timeout above zero, where poll would return at
        // once and the loop would spin.
        const auto left = std::chrono::duration_cast<milliseconds>(giveUpAt_ - now) + milliseconds(1);
        const int ready = ::poll(&socket, 1, static_cast<int>(std::min(left, kPollSlice).count()));
        // An interrupted poll is no broken connection: the next round looks at the signal that may
        // have caused it.
        if (ready < 0 && errno != EINTR) return false;
        // PQisBusy reads nothing from the socket. Without this call poll would keep finding the
        // same bytes and the answer would never advance.
        if (ready > 0 && PQconsumeInput(Handle()) != 1) return false;
    }
    return true;
}

void PgSession::GiveUp(const std::string& why) {
    if (!givenUp_) {
        // libpq may still report the connection as good, so this flag is what makes Lost() true
        // from now on. The shutdown leaves the descriptor open for PQfinish to close.
        givenUp_ = true;
        // The server process, when it runs again, finds the connection closed.
        if (PQsocket(Handle()) >= 0) ::shutdown(PQsocket(Handle()), SHUT_RDWR);
    }
    throw PgError("ORA-03113: end-of-file on communication channel: o servidor PostgreSQL " + ServerTarget(Handle()) +
                      " " + why + "; conexão abandonada (SQLSTATE 08006)",
                  3113, "08006");
}

void PgSession::ExecuteQuietly(const std::string& sql) noexcept {
    // A lost connection has nothing left to clean.
    if (Lost()) return;
    try {
        // Under the savepoint: a cursor a rollback already closed must not fail the transaction now open.
        RunStatement([&] { return PQsendQuery(Handle(), sql.c_str()); });
    } catch (...) {
        // Nothing was left to clean.
    }
}

void PgSession::TakeOver(PgSession& other) {
    // The assignment finishes the connection held until now. The cached origins go as well, since
    // table numbers hold only within the database they were read from. serial_ runs on, so a read
    // begun earlier cannot match a transaction opened later.
    connection_ = std::move(other.connection_);
    origins_.clear();
    readTransaction_ = 0;  // it went with the connection
    readsOpen_ = 0;
}

std::string PgSession::NextName(const char* prefix) { return prefix + std::to_string(++serial_); }

PgColumnOrigin PgSession::OriginOf(PgOid table, int column) {
    // One query loads all the columns of a table, so ten result columns from the same table cost
    // one lookup. A table that yields no rows is cached as an empty map and gives blank origins.
    auto found = origins_.find(table);
    if (found == origins_.end()) {
        const std::string oid = std::to_string(table);
        const char* values[] = {oid.c_str()};
        // Goes through RunStatement because Execute would commit the reads' transaction, and this
        // lookup may come in the middle of a read.
        PgResult result = RunStatement([&] {
            return PQsendQueryParams(Handle(),
                                     "SELECT a.attnum, n.nspname, c.relname, a.attname, a.attnotnull"
                                     " FROM pg_catalog.pg_attribute a"
                                     " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
                                     " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                     " WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped",
                                     1, nullptr, values, nullptr, nullptr, 0);
        });
        std::map<int, PgColumnOrigin> columns;
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            PgColumnOrigin origin;
            origin.table = std::string(PQgetvalue(result.get(), row, 1)) + "." + PQgetvalue(result.get(), row, 2);
            origin.column = PQgetvalue(result.get(), row, 3);
            origin.notNull = PQgetvalue(result.get(), row, 4)[0] == 't';
            // Keyed by attribute number, because dropped columns leave gaps: a row's position in
            // this result need not be its column's number.
            columns.emplace(std::stoi(PQgetvalue(result.get(), row, 0)), std::move(origin));
        }
        found = origins_.emplace(table, std::move(columns)).first;
    }
    const auto origin = found->second.find(column);
    return origin == found->second.end() ? PgColumnOrigin{} : origin->second;
}

}  // namespace data
