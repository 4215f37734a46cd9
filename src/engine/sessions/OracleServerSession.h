#pragma once

#include <memory>
#include <string>

#include "OdbcSession.h"
#include "TranslatingSession.h"

namespace engine {

// A session on the ERP's own Oracle, through its ODBC driver. Oracle reads
// the module's statements as they are written, so the translation of a
// statement is its text (TranslationOf): the ODBC session makes each ":name"
// marker a "?" with the one lexer (a name written twice is bound at both
// places) and the parameters keep their names as written; PL/SQL blocks, the
// ERP's routines (KORAX.*), sequences by NEXTVAL (Oracle answers ORA-02289
// for a missing one) and SYSDATE are Oracle's own; columns are named and
// typed as the driver describes them. SET ROLE ... IDENTIFIED BY goes to
// Oracle, which checks the role's password (TakeRole), in a text that is
// wiped as soon as the driver has it.
//
// Oracle has no session-wide lock wait: a statement that meets a row another
// session holds waits until that session ends its transaction.
class OracleServerSession : public TranslatingSession {
public:
    // `odbc`: a session whose driver reports Oracle (another product is
    // refused, naming it); `where`: the data source, for the schema stamp.
    OracleServerSession(std::unique_ptr<data::OdbcSession> odbc, SessionShared shared, std::string where);

    void BeginTransaction() override { odbc_->BeginTransaction(); }
    void Commit() override { odbc_->Commit(); }
    void Rollback() override { odbc_->Rollback(); }
    std::string LastError() const override { return odbc_->LastError(); }
    bool Lost() const override { return odbc_->Lost(); }

    SessionState& State() override { return state_; }
    // Oracle takes the role, checking its password, with no check of the routines.
    void TakeRole(const std::string& role, const std::string& secret) override;

private:
    SchemaCatalog& Catalog() override { return *catalog_; }
    std::shared_ptr<const Translation> TranslationOf(const std::string& sql) override;
    bool SequenceExists(const std::string&) override { return true; }
    std::unique_ptr<data::EngineStatement> StatementFor(std::shared_ptr<const Translation> translation,
                                                        const std::string& oracleSql) override;

    std::unique_ptr<data::OdbcSession> odbc_;
    std::unique_ptr<SchemaCatalog> catalog_;
    SessionState state_;
};

}  // namespace engine
