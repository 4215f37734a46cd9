#pragma once

#include <memory>
#include <string>

#include "Engine.h"
#include "OdbcSession.h"

namespace engine {

// A session on the ERP's own Oracle, through its ODBC driver. Oracle reads
// the module's statements as they are written, so nothing is translated:
// the ODBC session makes each ":name" marker a "?" with the one lexer (a name
// written twice is bound at both places) and names the parameters as
// written; PL/SQL blocks, the ERP's routines (KORAX.*), sequences by NEXTVAL
// and SYSDATE are Oracle's own; columns are named and typed as the driver
// describes them. SET ROLE ... IDENTIFIED BY goes to Oracle as written too
// (Oracle checks the role's password), by a statement of its own that keeps
// no copy of its text once it ran.
//
// It is not a TranslatingSession: that base parses each statement against
// the target's catalogue and takes SET ROLE aside to the routines' role
// check, none of which applies where the database speaks the dialect itself.
//
// Oracle has no session-wide lock wait: a statement that meets a row another
// session holds waits until that session ends its transaction.
class OracleServerSession : public data::EngineSession {
public:
    // `odbc`: a session whose driver reports Oracle; another product is refused.
    explicit OracleServerSession(std::unique_ptr<data::OdbcSession> odbc);

    std::unique_ptr<data::EngineStatement> Prepare(const std::string& sql) override;
    void BeginTransaction() override { odbc_->BeginTransaction(); }
    void Commit() override { odbc_->Commit(); }
    void Rollback() override { odbc_->Rollback(); }
    std::string LastError() const override { return odbc_->LastError(); }
    bool Lost() const override { return odbc_->Lost(); }

    data::OdbcSession& Odbc() { return *odbc_; }

private:
    std::unique_ptr<data::OdbcSession> odbc_;
};

}  // namespace engine
