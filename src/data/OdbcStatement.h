#pragma once

#include <sql.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Engine.h"
#include "OdbcHandle.h"
#include "OdbcParameters.h"
#include "OdbcValues.h"

namespace data {

class OdbcSession;

// One statement on an ODBC session, prepared once (SQLPrepare) and run with
// its values bound by type. Rows are fetched kBatchRows at a time into
// column-wise arrays (SQL_ATTR_ROW_ARRAY_SIZE), so memory stays flat however
// many rows come; a value longer than its column's array slot (a long text,
// a large object) is read whole on its own (SQLGetData). A driver that
// cannot read so from a batch gets one row per fetch.
class OdbcStatement : public EngineStatement {
public:
    static constexpr SQLULEN kBatchRows = 256;

    OdbcStatement(OdbcSession& session, OdbcStatementText text);
    ~OdbcStatement() override;
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    int ParameterCount() const override { return static_cast<int>(text_.names.size()); }
    std::string ParameterName(int index) const override;
    void Bind(int index, const Value& value) override;

    bool Step() override;
    void Reset() override;

    int ColumnCount() const override;
    ColumnInfo Column(int index) const override;
    void ReadColumn(int index, Value& into) const override;

    std::int64_t AffectedRows() const override { return affected_; }

    // Rows this side holds now: at most one batch.
    std::size_t BufferedRows() const { return state_ == State::Reading ? static_cast<std::size_t>(fetched_) : 0; }
    // The text as the driver receives it.
    const std::string& DriverText() const { return text_.sql; }

private:
    struct Shape {
        std::string name;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        OdbcColumnKind kind = OdbcColumnKind::Text;
        SQLLEN slot = 0;  // bytes of one row's value in the array
        std::vector<unsigned char> values;
        std::vector<SQLLEN> indicators;
    };

    void Check(SQLRETURN rc) const;
    void BindParameters() const;
    void Execute();
    void EnsureShape() const;
    // The columns as ColumnInfo, with the table and column each comes from.
    void DescribeColumns() const;
    void BindColumns();
    void FetchBatch();
    void CloseCursor() noexcept;
    bool Truncated(const Shape& column, SQLLEN indicator) const;
    // Reads the whole value of a column of the current row by SQLGetData.
    void ReadWhole(int index, Value& into) const;
    void ReadAt(int index, Value& into) const;

    OdbcSession& session_;
    OdbcStatementText text_;
    OdbcHandle statement_;
    // Bound by address: the driver reads them when the statement runs.
    mutable std::vector<OdbcParameter> parameters_;

    enum class State { Ready, Reading, Done };
    State state_ = State::Ready;
    SQLULEN batchRows_ = kBatchRows;
    SQLULEN fetched_ = 0;
    SQLULEN row_ = 0;
    bool bound_ = false;
    std::int64_t affected_ = 0;

    mutable std::vector<Shape> shape_;
    mutable bool shapeKnown_ = false;
    mutable std::vector<ColumnInfo> origins_;  // described on demand
};

}  // namespace data
