#pragma once

#include <memory>
#include <vector>

#include "OdbcSession.h"
#include "OdbcStatement.h"
#include "PgParameters.h"

namespace engine {

// A statement of the PostgreSQL printer's text through PostgreSQL's ODBC
// driver, its values typed as the libpq engine types them (PgStatement:
// int8, numeric, timestamp, bytea; text and NULL left to the server). The
// driver sends a timestamp without its type, which the server would then
// take for a number where the engine's functions are overloaded (a date
// plus days): each marker of a typed value is cast to its type, and the
// statement prepared once per set of types, as PgStatement prepares it.
class PostgresOdbcStatement : public data::EngineStatement {
public:
    PostgresOdbcStatement(data::OdbcSession& session, data::PgStatementText text);

    int ParameterCount() const override { return static_cast<int>(text_.names.size()); }
    std::string ParameterName(int index) const override;
    void Bind(int index, const data::Value& value) override;

    bool Step() override;
    void Reset() override;

    int ColumnCount() const override { return Current().ColumnCount(); }
    data::ColumnInfo Column(int index) const override { return Current().Column(index); }
    void ReadColumn(int index, data::Value& into) const override { statement_->ReadColumn(index, into); }
    void ReadRow(std::vector<data::Value>& row) const override { statement_->ReadRow(row); }
    std::int64_t AffectedRows() const override { return statement_ ? statement_->AffectedRows() : 0; }

private:
    // The driver's statement for the types of the values bound now.
    data::OdbcStatement& Current() const;

    data::OdbcSession& session_;
    data::PgStatementText text_;
    std::vector<data::Value> values_;
    mutable std::vector<data::ValueKind> preparedKinds_;
    mutable std::unique_ptr<data::OdbcStatement> statement_;
    bool running_ = false;
};

}  // namespace engine
