/*
 * Keeps one ODBC connection for the statements run on it, covering transactions, savepoints,
 * failed calls and a lost connection. A failure passed to Check has its diagnostics read, may mark
 * the connection lost, and leaves as an exception whose text stays in lastError_. EndTransaction
 * does the same by hand, because it must roll back between reading and throwing. inTransaction_
 * follows the driver's autocommit setting and, with dbms_, decides whether statements run under a
 * savepoint.
 */
#include "OdbcSession.h"

#include <sqlext.h>

#include "OdbcStatement.h"
#include "OdbcText.h"
#include "TextUtil.h"

namespace data {

OdbcSession::OdbcSession(OdbcHandle environment, OdbcHandle connection, std::string shownSource)
    : environment_(std::move(environment)), connection_(std::move(connection)), shownSource_(std::move(shownSource)) {
    dbmsName_ = Info(SQL_DBMS_NAME);
    dbmsVersion_ = Info(SQL_DBMS_VER);
    dbms_ = DbmsOfName(dbmsName_);
    // Both bits are needed, and if the driver doesn't answer the flag stays false, which makes
    // statements fetch one row at a time.
    SQLUINTEGER getData = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(Handle(), SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr)))
        wholeValuesInBatches_ = (getData & SQL_GD_BLOCK) && (getData & SQL_GD_BOUND);
}

OdbcSession::~OdbcSession() {
    // An open transaction goes undone, as a session that ends without a commit.
    if (inTransaction_ && !lost_) SQLEndTran(SQL_HANDLE_DBC, Handle(), SQL_ROLLBACK);
}

std::string OdbcSession::Info(SQLUSMALLINT what) const {
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(Handle(), what, text, sizeof text, &length))) return {};
    // The driver gives the length in bytes, and of the full text even when it was cut to fit. With
    // two-byte units, 20 bytes become 10 units, and the cap of 255 keeps the read inside the
    // buffer.
    const std::size_t units = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) / sizeof(SQLWCHAR), std::size(text) - 1);
    return Utf8Of(text, units);
}

std::unique_ptr<EngineStatement> OdbcSession::Prepare(const std::string& sql) {
    if (Trim(sql).empty()) throw EngineError("Comando vazio");
    return std::make_unique<OdbcStatement>(*this, PrepareForOdbc(sql));
}

void OdbcSession::Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
    // Read before any other call on this handle, which would replace the diagnostics.
    const std::vector<OdbcDiagnostic> diagnostics = DiagnosticsOf(handleType, handle);
    NoteLoss(diagnostics);
    OdbcError error = ErrorOfDiagnostics(diagnostics, dbms_);
    lastError_ = error.what();
    throw error;
}

void OdbcSession::NoteLoss(const std::vector<OdbcDiagnostic>& diagnostics) {
    // 08: the connection failed; 57P01-57P03: PostgreSQL's server process ended it.
    for (const auto& diagnostic : diagnostics)
        if (diagnostic.sqlState.starts_with("08") || diagnostic.sqlState.starts_with("57P0")) lost_ = true;
}

bool OdbcSession::Lost() const {
    // Once noted, a loss is final. Otherwise the driver is asked, and a driver that can't answer
    // counts as a live connection.
    if (lost_) return true;
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(Handle(), SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr)) &&
           dead == SQL_CD_TRUE;
}

void OdbcSession::Execute(const std::string& sql) {
    SQLHANDLE raw = nullptr;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, Handle(), &raw), SQL_HANDLE_DBC, Handle());
    const OdbcHandle statement(SQL_HANDLE_STMT, raw);
    OdbcWideText text = WideOf(sql);
    Check(SQLExecDirectW(raw, text.data(), static_cast<SQLINTEGER>(text.size())), SQL_HANDLE_STMT, raw);
}

void OdbcSession::UndoGuard() noexcept {
    if (Lost()) return;
    try {
        Execute("ROLLBACK TO SAVEPOINT neogrid_statement");
        // Rolling back to a savepoint keeps it defined, so it is released too; otherwise each
        // refused statement would leave one more in the transaction.
        Execute("RELEASE SAVEPOINT neogrid_statement");
    } catch (const DataError&) {
        // The statement's own failure is the one reported.
    }
}

void OdbcSession::BeginTransaction() {
    if (inTransaction_) throw EngineError("BEGIN: já existe uma transação aberta nesta sessão");
    Check(SQLSetConnectAttr(Handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                            SQL_IS_UINTEGER),
          SQL_HANDLE_DBC, Handle());
    // Set only once the driver has accepted, so a refused switch leaves the session outside a
    // transaction.
    inTransaction_ = true;
}

void OdbcSession::EndTransaction(SQLSMALLINT completion) {
    if (!inTransaction_) return;
    // Whatever the outcome, the session is back to committing each statement.
    inTransaction_ = false;
    const SQLRETURN ended = SQLEndTran(SQL_HANDLE_DBC, Handle(), completion);
    if (!SQL_SUCCEEDED(ended)) {
        // Taken before the rollback, whose call on the same handle would replace them. The results
        // of the next two calls are ignored so that the first failure is the one thrown.
        const std::vector<OdbcDiagnostic> diagnostics = DiagnosticsOf(SQL_HANDLE_DBC, Handle());
        SQLEndTran(SQL_HANDLE_DBC, Handle(), SQL_ROLLBACK);
        SQLSetConnectAttr(Handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                          SQL_IS_UINTEGER);
        NoteLoss(diagnostics);
        OdbcError error = ErrorOfDiagnostics(diagnostics, dbms_);
        lastError_ = error.what();
        throw error;
    }
    Check(SQLSetConnectAttr(Handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                            SQL_IS_UINTEGER),
          SQL_HANDLE_DBC, Handle());
}

void OdbcSession::Commit() { EndTransaction(SQL_COMMIT); }

void OdbcSession::Rollback() { EndTransaction(SQL_ROLLBACK); }

}  // namespace data
