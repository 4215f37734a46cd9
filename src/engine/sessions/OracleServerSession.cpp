#include "OracleServerSession.h"

#include <sqlext.h>
#include <string.h>

#include "DataError.h"
#include "OdbcParameters.h"
#include "OdbcText.h"
#include "OracleServerStatement.h"
#include "TextUtil.h"

namespace engine {

namespace {

// Oracle resolves the names of the statements itself: no statement asks
// this session for a table's columns.
class OracleCatalog : public SchemaCatalog {
public:
    std::vector<CatalogColumn> Columns(const std::string& sqliteTable) override {
        throw data::EngineError("As colunas de " + sqliteTable + " são do Oracle, não desta sessão");
    }
};

// Runs `sql` once on the driver without keeping its text: the driver's copy
// is wiped as soon as the call returns.
void ExecuteWiping(data::OdbcSession& odbc, const std::string& sql) {
    SQLHANDLE raw = nullptr;
    odbc.Check(SQLAllocHandle(SQL_HANDLE_STMT, odbc.Handle(), &raw), SQL_HANDLE_DBC, odbc.Handle());
    const data::OdbcHandle statement(SQL_HANDLE_STMT, raw);
    data::OdbcWideText text = data::WideOf(sql);
    const SQLRETURN rc = SQLExecDirectW(raw, text.data(), static_cast<SQLINTEGER>(text.size()));
    explicit_bzero(text.data(), text.size() * sizeof(SQLWCHAR));
    odbc.Check(rc, SQL_HANDLE_STMT, raw);
}

}  // namespace

// The translations are never printed for Oracle: the target only stamps a
// schema that this session's own TranslationOf never looks at.
OracleServerSession::OracleServerSession(std::unique_ptr<data::OdbcSession> odbc, SessionShared shared,
                                         std::string where)
    : TranslatingSession(std::move(shared), Target::Sqlite, std::move(where)),
      odbc_(std::move(odbc)),
      catalog_(std::make_unique<OracleCatalog>()) {
    if (odbc_->Dbms() != data::OdbcDbms::Oracle)
        throw data::EngineError("A fonte de dados ODBC " + odbc_->ShownSource() + " é " + odbc_->DbmsName() +
                                ", não Oracle");
}

std::shared_ptr<const Translation> OracleServerSession::TranslationOf(const std::string& sql) {
    auto translation = std::make_shared<Translation>();
    translation->parameters = data::PrepareForOdbc(sql).names;
    return translation;
}

std::unique_ptr<data::EngineStatement> OracleServerSession::StatementFor(std::shared_ptr<const Translation> translation,
                                                                         const std::string& oracleSql) {
    return std::make_unique<OracleServerStatement>(*this, std::move(translation), oracleSql, odbc_->Prepare(oracleSql));
}

void OracleServerSession::TakeRole(const std::string& role, const std::string& secret) {
    // The statement as the module writes it, the password between double quotes.
    std::string sql = "SET ROLE " + role + " IDENTIFIED BY " + data::Quoted(secret, '"');
    try {
        ExecuteWiping(*odbc_, sql);
    } catch (...) {
        explicit_bzero(sql.data(), sql.size());
        throw;
    }
    explicit_bzero(sql.data(), sql.size());
}

}  // namespace engine
