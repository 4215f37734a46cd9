#include "OracleServerSession.h"

#include <sqlext.h>
#include <string.h>

#include "DataError.h"
#include "OdbcText.h"
#include "SetRoleStatement.h"

namespace engine {

namespace {

// SET ROLE ... IDENTIFIED BY, run once as written; its text (the role's
// password) is wiped as soon as the driver has it, and never reaches a message.
class OracleSetRoleStatement : public data::EngineStatement {
public:
    OracleSetRoleStatement(data::OdbcSession& odbc, std::string sql) : odbc_(odbc), sql_(std::move(sql)) {}
    ~OracleSetRoleStatement() override { Wipe(); }
    OracleSetRoleStatement(const OracleSetRoleStatement&) = delete;
    OracleSetRoleStatement& operator=(const OracleSetRoleStatement&) = delete;

    int ParameterCount() const override { return 0; }
    std::string ParameterName(int) const override { return {}; }
    void Bind(int index, const data::Value&) override {
        throw data::EngineError("SET ROLE não tem parâmetro " + std::to_string(index + 1));
    }
    bool Step() override {
        if (sql_.empty()) return false;
        SQLHANDLE raw = nullptr;
        odbc_.Check(SQLAllocHandle(SQL_HANDLE_STMT, odbc_.Handle(), &raw), SQL_HANDLE_DBC, odbc_.Handle());
        const data::OdbcHandle statement(SQL_HANDLE_STMT, raw);
        data::OdbcWideText text = data::WideOf(sql_);
        Wipe();
        const SQLRETURN rc = SQLExecDirectW(raw, text.data(), static_cast<SQLINTEGER>(text.size()));
        explicit_bzero(text.data(), text.size() * sizeof(SQLWCHAR));
        odbc_.Check(rc, SQL_HANDLE_STMT, raw);
        return false;
    }
    void Reset() override {}
    int ColumnCount() const override { return 0; }
    data::ColumnInfo Column(int index) const override {
        throw data::EngineError("SET ROLE não tem coluna " + std::to_string(index + 1));
    }
    void ReadColumn(int index, data::Value&) const override {
        throw data::EngineError("SET ROLE não tem coluna " + std::to_string(index + 1));
    }
    std::int64_t AffectedRows() const override { return 0; }

private:
    void Wipe() {
        explicit_bzero(sql_.data(), sql_.size());
        sql_.clear();
    }

    data::OdbcSession& odbc_;
    std::string sql_;
};

}  // namespace

OracleServerSession::OracleServerSession(std::unique_ptr<data::OdbcSession> odbc) : odbc_(std::move(odbc)) {
    if (odbc_->Dbms() != data::OdbcDbms::Oracle)
        throw data::EngineError("A fonte de dados ODBC " + odbc_->ShownSource() + " é " + odbc_->DbmsName() +
                                ", não Oracle");
}

std::unique_ptr<data::EngineStatement> OracleServerSession::Prepare(const std::string& sql) {
    if (IsSetRole(sql)) return std::make_unique<OracleSetRoleStatement>(*odbc_, sql);
    return odbc_->Prepare(sql);
}

}  // namespace engine
