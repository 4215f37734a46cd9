#pragma once

#include <sql.h>

#include <memory>
#include <string>

#include "Engine.h"
#include "OdbcError.h"
#include "OdbcHandle.h"

namespace data {

// One session on an ODBC data source. Outside a transaction every statement
// commits by itself (the driver's autocommit); BeginTransaction turns
// autocommit off until Commit or Rollback (SQLEndTran). Inside a
// transaction a refused statement is undone alone and the transaction goes
// on, as in Oracle: Oracle does so itself; on PostgreSQL, which would refuse
// everything up to the rollback, each statement runs under a savepoint.
class OdbcSession : public EngineSession {
public:
    OdbcSession(OdbcHandle environment, OdbcHandle connection, std::string shownSource);
    ~OdbcSession() override;

    std::unique_ptr<EngineStatement> Prepare(const std::string& sql) override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    std::string LastError() const override { return lastError_; }
    bool Lost() const override;

    // The database product as the driver reports it (SQL_DBMS_NAME,
    // SQL_DBMS_VER), for the engine to choose its dialect.
    const std::string& DbmsName() const { return dbmsName_; }
    const std::string& DbmsVersion() const { return dbmsVersion_; }
    OdbcDbms Dbms() const { return dbms_; }
    // Whether the driver reads a value whole (SQLGetData) from a row of a
    // batch, past what the batch's arrays held (SQL_GD_BLOCK, SQL_GD_BOUND).
    bool ReadsWholeValuesInBatches() const { return wholeValuesInBatches_; }
    // The data source for a message (its connection text, no password).
    const std::string& ShownSource() const { return shownSource_; }

    // For the statements of this session.
    SQLHDBC Handle() const { return connection_.get(); }
    // Raises the error of `handle`'s diagnostics when `rc` is a failure,
    // noting a connection that is gone (SQLSTATE 08..., or PostgreSQL's
    // 57P01-57P03). SQL_NO_DATA passes.
    void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);
    // Runs text without parameters or rows (a setting, a savepoint).
    void Execute(const std::string& sql);
    // Whether statements run under a savepoint now (PostgreSQL, inside a transaction).
    bool GuardsStatements() const { return inTransaction_ && dbms_ == OdbcDbms::PostgreSQL; }
    void OpenGuard() { Execute("SAVEPOINT neogrid_statement"); }
    void ReleaseGuard() { Execute("RELEASE SAVEPOINT neogrid_statement"); }
    // Undoes the refused statement; its own failure is the one reported.
    void UndoGuard() noexcept;

private:
    std::string Info(SQLUSMALLINT what) const;
    void EndTransaction(SQLSMALLINT completion);
    void NoteLoss(const std::vector<OdbcDiagnostic>& diagnostics);

    OdbcHandle environment_;
    OdbcHandle connection_;
    std::string shownSource_;
    std::string dbmsName_, dbmsVersion_;
    OdbcDbms dbms_ = OdbcDbms::Other;
    bool wholeValuesInBatches_ = false;
    bool inTransaction_ = false;
    bool lost_ = false;
    std::string lastError_;
};

}  // namespace data
