#include "PgSession.h"

#include <libpq-fe.h>

#include "PgError.h"
#include "PgParameters.h"
#include "PgStatement.h"
#include "TextUtil.h"

namespace data {

namespace {

constexpr const char* kSavepoint = "neogrid_statement";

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
    if (PQtransactionStatus(Handle()) != PQTRANS_IDLE)
        throw EngineError("BEGIN: já existe uma transação aberta nesta sessão");
    Execute("BEGIN");
}

void PgSession::Commit() {
    const PgResult result = Execute("COMMIT");
    // A transaction the server had already failed ends in a rollback, not an error.
    if (std::string(PQcmdStatus(result.get())) == "ROLLBACK")
        throw EngineError("ORA-02091: transaction rolled back: o servidor desfez a transação em vez de confirmá-la",
                          2091);
}

void PgSession::Rollback() { Execute("ROLLBACK"); }

std::string PgSession::LastError() const { return std::string(Trim(PQerrorMessage(Handle()))); }

PgResult PgSession::RunStatement(const std::function<pg_result*()>& run) {
    const bool guarded = PQtransactionStatus(Handle()) == PQTRANS_INTRANS;
    if (guarded) Execute(std::string("SAVEPOINT ") + kSavepoint);
    PgResult result(run());
    if (!Succeeded(result.get())) {
        PgError error = ErrorOfResult(Handle(), result.get());
        if (guarded && PQtransactionStatus(Handle()) == PQTRANS_INERROR) {
            const std::string undo =
                std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint + "; RELEASE SAVEPOINT " + kSavepoint;
            PQclear(PQexec(Handle(), undo.c_str()));
        }
        throw error;
    }
    // A statement that ended the transaction (COMMIT, ROLLBACK) took the savepoint with it.
    if (guarded && PQtransactionStatus(Handle()) == PQTRANS_INTRANS)
        Execute(std::string("RELEASE SAVEPOINT ") + kSavepoint);
    return result;
}

PgResult PgSession::Execute(const std::string& sql) {
    PgResult result(PQexec(Handle(), sql.c_str()));
    if (!Succeeded(result.get())) throw ErrorOfResult(Handle(), result.get());
    return result;
}

void PgSession::ExecuteQuietly(const std::string& sql) noexcept {
    // A lost connection has nothing left to clean.
    if (PQstatus(Handle()) != CONNECTION_OK) return;
    try {
        // Under the savepoint: a cursor a rollback already closed must not fail the transaction now open.
        RunStatement([&] { return PQexec(Handle(), sql.c_str()); });
    } catch (...) {
        // Nothing was left to clean.
    }
}

void PgSession::TakeOver(PgSession& other) {
    connection_ = std::move(other.connection_);
    origins_.clear();
}

std::string PgSession::NextName(const char* prefix) { return prefix + std::to_string(++serial_); }

PgColumnOrigin PgSession::OriginOf(PgOid table, int column) {
    auto found = origins_.find(table);
    if (found == origins_.end()) {
        const std::string oid = std::to_string(table);
        const char* values[] = {oid.c_str()};
        PgResult result = RunStatement([&] {
            return PQexecParams(Handle(),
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
            columns.emplace(std::stoi(PQgetvalue(result.get(), row, 0)), std::move(origin));
        }
        found = origins_.emplace(table, std::move(columns)).first;
    }
    const auto origin = found->second.find(column);
    return origin == found->second.end() ? PgColumnOrigin{} : origin->second;
}

}  // namespace data
