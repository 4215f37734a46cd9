#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Engine.h"
#include "PgParameters.h"
#include "PgSession.h"
#include "PgValues.h"

namespace data {

// One statement on a PostgreSQL session. Values are bound with their types
// (see ParameterOf) and reach the server apart from the text, behind "$n".
// A query is read through a cursor, a batch of rows at a time, so memory
// stays flat however many rows come, and other statements of the session
// may run while it is being read; any other statement is prepared on the
// server once per set of parameter types and runs whole.
class PgStatement : public EngineStatement {
public:
    static constexpr int kBatchRows = 1000;

    PgStatement(PgSession& session, PgStatementText text);
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    int ParameterCount() const override { return static_cast<int>(text_.names.size()); }
    std::string ParameterName(int index) const override;
    void Bind(int index, const Value& value) override;

    bool Step() override;
    void Reset() override;

    // Known before the first Step: the server describes the statement.
    int ColumnCount() const override;
    ColumnInfo Column(int index) const override;
    void ReadColumn(int index, Value& into) const override;
    void ReadRow(std::vector<Value>& row) const override;

    std::int64_t AffectedRows() const override { return affected_; }

    // Rows this side holds now: at most one batch of a query.
    std::size_t BufferedRows() const;
    // The text as sent to the server.
    const std::string& ServerText() const { return text_.sql; }

private:
    struct Shape {
        std::string name;
        PgOid type = 0;
        int typeModifier = -1;
        PgOid table = 0;
        int tableColumn = 0;
        PgColumnKind kind = PgColumnKind::Text;
    };

    std::vector<PgOid> ParameterTypes() const;
    // The server's name of this statement prepared for the bound types.
    const std::string& PreparedName() const;
    void Execute();
    void FetchBatch();
    void CloseCursor() noexcept;
    void EndRead() noexcept;
    void TakeShape(const pg_result* result) const;
    void EnsureShape() const;
    void ReadAt(int index, Value& into) const;

    PgSession& session_;
    PgStatementText text_;
    std::vector<PgParameter> parameters_;

    enum class State { Ready, Reading, Done };
    State state_ = State::Ready;
    PgResult rows_;  // the current batch, or a statement's whole result
    int row_ = -1;
    std::string cursor_;             // the open cursor, empty when none
    long long readTransaction_ = 0;  // the reads' own transaction it runs in; 0: the caller's
    bool lastBatch_ = false;
    std::int64_t affected_ = 0;
    int runs_ = 0;

    // Described on demand, kept across runs.
    mutable std::vector<Shape> shape_;
    mutable bool shapeKnown_ = false;
    mutable std::vector<std::pair<std::vector<PgOid>, std::string>> prepared_;
};

}  // namespace data
