/*
 * Runs a prepared statement and gives out its rows one by one from batches the driver writes into
 * per-column arrays. Step drives it: Ready executes, Reading moves row_ through the batch and
 * fetches another when it runs out, and Done yields nothing until Reset. The driver works through
 * addresses given to it earlier, those of fetched_, the arrays in shape_ and the buffers in
 * parameters_, so these must stay in place while bound. ReadColumn takes values from the arrays
 * and turns to SQLGetData for those that did not fit. Where the session guards statements, the
 * execution and each fetch get a savepoint of their own.
 */
#include "OdbcStatement.h"

#include <sqlext.h>

#include <cstring>

#include "DataError.h"
#include "OdbcSession.h"
#include "OdbcText.h"

namespace data {

namespace {

// Bytes of one row's value in a batch's array: a fixed-size value whole,
// text up to its declared length (long text up to 1024 characters), a
// number's text up to 71 characters; longer values are read on their own.
SQLLEN SlotBytes(OdbcColumnKind kind, SQLULEN size) {
    switch (kind) {
        case OdbcColumnKind::Integer: return sizeof(SQLBIGINT);
        case OdbcColumnKind::Numeric: return 72;
        case OdbcColumnKind::DateTime: return sizeof(SQL_TIMESTAMP_STRUCT);
        case OdbcColumnKind::Binary: return 1024;
        case OdbcColumnKind::Text: {
            // Two UTF-16 units a character: a character beyond the basic plane takes two.
            const SQLULEN units = (size > 0 && size <= 512 ? size * 2 : 1024) + 1;
            // With two-byte units, a size of 10 gives 21 units, or 42 bytes, the last unit being
            // the terminator. A size of 0 or above 512 gives 1025 units.
            return static_cast<SQLLEN>(units * sizeof(SQLWCHAR));
        }
    }
    return 0;
}

// The bytes a terminator takes at the end of a C type's buffer.
SQLLEN TerminatorBytes(OdbcColumnKind kind) {
    if (kind == OdbcColumnKind::Text) return sizeof(SQLWCHAR);
    if (kind == OdbcColumnKind::Numeric) return 1;
    return 0;
}

// Returns an empty string when the driver can't answer, so callers can't tell that from an
// attribute that is empty. The length arrives in bytes and is capped to the buffer as a longer
// text is cut.
std::string ColumnText(SQLHSTMT statement, SQLUSMALLINT column, SQLUSMALLINT field) {
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(statement, column, field, text, sizeof text, &length, nullptr))) return {};
    const std::size_t units = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) / sizeof(SQLWCHAR), std::size(text) - 1);
    return Utf8Of(text, units);
}

// A value from its bytes as the driver wrote them for a column's C type.
void ValueOfBytes(OdbcColumnKind kind, const unsigned char* bytes, std::size_t length, Value& into) {
    switch (kind) {
        case OdbcColumnKind::Integer: {
            SQLBIGINT integer = 0;
            // Copied instead of read through a cast pointer, since a byte array promises no
            // alignment for the type.
            std::memcpy(&integer, bytes, sizeof integer);
            into.SetInteger(integer);
            return;
        }
        case OdbcColumnKind::Numeric:
            ReadNumberText(std::string_view(reinterpret_cast<const char*>(bytes), length), into);
            return;
        case OdbcColumnKind::DateTime: {
            SQL_TIMESTAMP_STRUCT timestamp{};
            std::memcpy(&timestamp, bytes, sizeof timestamp);
            into.SetDate(DaysOfTimestamp(timestamp));
            return;
        }
        case OdbcColumnKind::Binary:
            into = Value::Bytes(Blob{std::vector<unsigned char>(bytes, bytes + length)});
            return;
        case OdbcColumnKind::Text: {
            std::vector<SQLWCHAR> units(length / sizeof(SQLWCHAR));
            if (!units.empty()) std::memcpy(units.data(), bytes, units.size() * sizeof(SQLWCHAR));
            into.MutableText() = Utf8Of(units.data(), units.size());
            return;
        }
    }
}

}  // namespace

OdbcStatement::OdbcStatement(OdbcSession& session, OdbcStatementText text)
    : session_(session), text_(std::move(text)), parameters_(text_.names.size()) {
    SQLHANDLE raw = nullptr;
    session_.Check(SQLAllocHandle(SQL_HANDLE_STMT, session_.Handle(), &raw), SQL_HANDLE_DBC, session_.Handle());
    // Stored before the checks below, because Check reads the diagnostics from statement_.
    statement_ = OdbcHandle(SQL_HANDLE_STMT, raw);
    // Has to be settled first: the array size set below and the arrays made by BindColumns both
    // follow batchRows_, and the driver would write past arrays made for fewer rows.
    if (!session_.ReadsWholeValuesInBatches()) batchRows_ = 1;
    Check(SQLSetStmtAttr(raw, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0));
    // ODBC passes a whole-number attribute in its pointer argument.
    Check(SQLSetStmtAttr(raw, SQL_ATTR_ROW_ARRAY_SIZE,
                         reinterpret_cast<SQLPOINTER>(batchRows_),  // NOLINT(performance-no-int-to-ptr)
                         0));
    // The driver writes the row count of each fetch straight into this member, so the object must
    // stay at its address while the handle lives.
    Check(SQLSetStmtAttr(raw, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0));
    OdbcWideText sql = WideOf(text_.sql);
    Check(SQLPrepareW(raw, sql.data(), static_cast<SQLINTEGER>(sql.size())));
}

OdbcStatement::~OdbcStatement() { CloseCursor(); }

void OdbcStatement::Check(SQLRETURN rc) const { session_.Check(rc, SQL_HANDLE_STMT, statement_.get()); }

std::string OdbcStatement::ParameterName(int index) const {
    // Indexes count from 0, while the messages count from 1.
    if (index < 0 || index >= ParameterCount())
        throw EngineError("Parâmetro " + std::to_string(index + 1) + " não existe no comando");
    return text_.names[static_cast<std::size_t>(index)];
}

void OdbcStatement::Bind(int index, const Value& value) {
    // Also checks the range, so a bad index throws before parameters_ is touched.
    const std::string name = ParameterName(index);
    try {
        parameters_[static_cast<std::size_t>(index)] = OdbcParameterOf(value);
    } catch (const EngineError& error) {
        // Caught ahead of DataError and rebuilt as the same type to keep its code, such as 1426
        // for a number that isn't finite.
        throw EngineError(std::string(error.what()) + " (parâmetro " + name + ")", error.Code());
    } catch (const DataError& error) {
        throw DataError(std::string(error.what()) + " (parâmetro " + name + ")");
    }
}

void OdbcStatement::BindParameters() const {
    // A name used more than once has one value and several markers. With markers {0, 1, 0}, ODBC
    // parameters 1 and 3 are bound to the same buffer.
    for (std::size_t marker = 0; marker < text_.markers.size(); ++marker) {
        OdbcParameter& p = parameters_[text_.markers[marker]];
        // The driver keeps these addresses and reads them when the statement runs. Bind and Reset
        // replace the buffers, so the binding is renewed before each execution.
        Check(SQLBindParameter(statement_.get(), static_cast<SQLUSMALLINT>(marker + 1), SQL_PARAM_INPUT, p.cType,
                               p.sqlType, p.columnSize, p.decimalDigits, p.data.empty() ? nullptr : p.data.data(),
                               static_cast<SQLLEN>(p.data.size()), &p.indicator));
    }
}

void OdbcStatement::Execute() {
    SQLHSTMT statement = statement_.get();
    BindParameters();
    // Asked once, so that opening the savepoint and closing it follow the same answer.
    const bool guarded = session_.GuardsStatements();
    if (guarded) session_.OpenGuard();
    try {
        // An update or delete that touches no row may return SQL_NO_DATA, which Check lets pass,
        // so it ends below as a success.
        Check(SQLExecute(statement));
    } catch (const DataError&) {
        // Must come before the error leaves, or PostgreSQL would refuse everything that follows in
        // the transaction.
        if (guarded) session_.UndoGuard();
        state_ = State::Done;
        throw;
    }
    if (guarded) session_.ReleaseGuard();
    SQLSMALLINT columns = 0;
    Check(SQLNumResultCols(statement, &columns));
    // No result columns means there is nothing to fetch: the row count is taken and the statement
    // is over at once.
    if (columns == 0) {
        SQLLEN rows = 0;
        Check(SQLRowCount(statement, &rows));
        // Drivers report -1 when they don't know the count; it is given as 0.
        affected_ = rows < 0 ? 0 : rows;
        CloseCursor();
        state_ = State::Done;
        return;
    }
    // Done for the first execution that returns rows. Closing a cursor keeps the column bindings,
    // so later runs after Reset reuse the same arrays.
    if (!bound_) {
        // The shape of an executed statement is what the rows will have.
        shapeKnown_ = false;
        EnsureShape();
        BindColumns();
        // Asked while the result is open: PostgreSQL's driver, asked after the
        // cursor closed, describes the statement anew and loses memory doing so.
        DescribeColumns();
    }
    // An empty batch makes Step go on to FetchBatch for the first row.
    fetched_ = 0;
    row_ = 0;
    state_ = State::Reading;
}

void OdbcStatement::EnsureShape() const {
    if (shapeKnown_) return;
    SQLHSTMT statement = statement_.get();
    // Described before it runs, the statement has its parameters' types
    // (PostgreSQL's driver asks the server with them).
    if (state_ == State::Ready) BindParameters();
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(statement, &count));
    // This frees the arrays of the earlier shape, so it must not happen while the driver is bound
    // to them. Once bound_ is set, shapeKnown_ is not cleared again, and the early return above
    // protects them.
    shape_.assign(static_cast<std::size_t>(count), Shape{});
    origins_.clear();
    for (SQLSMALLINT i = 0; i < count; ++i) {
        Shape& column = shape_[static_cast<std::size_t>(i)];
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        Check(SQLDescribeColW(statement, static_cast<SQLUSMALLINT>(i + 1), name,
                              static_cast<SQLSMALLINT>(std::size(name)), &nameLength, &column.sqlType, &column.size,
                              &column.digits, &column.nullable));
        // This call counts the name's length in characters, unlike the byte lengths in ColumnText,
        // so there is no division.
        column.name = Utf8Of(name, std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)),
                                                         std::size(name) - 1));
        column.kind = ColumnKindOfSqlType(column.sqlType);
        column.slot = SlotBytes(column.kind, column.size);
    }
    shapeKnown_ = true;
}

void OdbcStatement::BindColumns() {
    for (std::size_t i = 0; i < shape_.size(); ++i) {
        Shape& column = shape_[i];
        // The value of row r starts at r * slot. A slot of 42 bytes and 256 rows take 10752 bytes.
        column.values.assign(static_cast<std::size_t>(column.slot) * batchRows_, 0);
        column.indicators.assign(batchRows_, 0);
        // From here on the driver writes to these addresses at each fetch, so neither vector may
        // be resized.
        Check(SQLBindCol(statement_.get(), static_cast<SQLUSMALLINT>(i + 1), CTypeOf(column.kind), column.values.data(),
                         column.slot, column.indicators.data()));
    }
    bound_ = true;
}

void OdbcStatement::FetchBatch() {
    fetched_ = 0;
    row_ = 0;
    // A fetch may run the query further on the server (the driver's next
    // FETCH), where it may fail as a statement does: under a savepoint too.
    const bool guarded = session_.GuardsStatements();
    if (guarded) session_.OpenGuard();
    // At the end of the rows this returns SQL_NO_DATA, which passes Check, and the driver sets
    // fetched_ to 0; Step takes that as the end.
    const SQLRETURN rc = SQLFetchScroll(statement_.get(), SQL_FETCH_NEXT, 0);
    try {
        Check(rc);
    } catch (const DataError&) {
        if (guarded) session_.UndoGuard();
        // After a failed fetch the count the driver left can't be relied on.
        fetched_ = 0;
        CloseCursor();
        state_ = State::Done;
        throw;
    }
    if (guarded) session_.ReleaseGuard();
}

void OdbcStatement::CloseCursor() noexcept {
    // SQL_CLOSE keeps the prepared text and the bindings, so the statement can run again, and it
    // is no error when no cursor is open.
    if (statement_.get()) SQLFreeStmt(statement_.get(), SQL_CLOSE);
}

// With batches of 256, a result of 300 rows is fetched in the 1st call (256 rows) and the 257th
// (44 rows). The 301st call finds row_ at 44, fetches nothing and ends. The cursor is closed
// there, without waiting for Reset.
bool OdbcStatement::Step() {
    if (state_ == State::Done) return false;
    if (state_ == State::Ready) {
        Execute();
        if (state_ == State::Done) return false;
    } else {
        ++row_;
    }
    if (row_ < fetched_) return true;
    FetchBatch();
    if (fetched_ > 0) return true;
    state_ = State::Done;
    CloseCursor();
    return false;
}

void OdbcStatement::Reset() {
    CloseCursor();
    state_ = State::Ready;
    fetched_ = 0;
    row_ = 0;
    affected_ = 0;
    // The values are dropped as well: a parameter not bound again holds the same default that a
    // null value gives. The prepared text, the shape and the arrays stay.
    for (auto& p : parameters_) p = OdbcParameter{};
}

int OdbcStatement::ColumnCount() const {
    EnsureShape();
    return static_cast<int>(shape_.size());
}

ColumnInfo OdbcStatement::Column(int index) const {
    EnsureShape();
    if (index < 0 || index >= static_cast<int>(shape_.size()))
        throw EngineError("Coluna " + std::to_string(index + 1) + " não existe no resultado");
    // Execute has already filled these for a statement that returned rows, so this serves a caller
    // that asks before the first run.
    if (origins_.empty()) DescribeColumns();
    return origins_[static_cast<std::size_t>(index)];
}

void OdbcStatement::DescribeColumns() const {
    origins_.resize(shape_.size());
    for (std::size_t i = 0; i < shape_.size(); ++i) {
        const Shape& column = shape_[i];
        ColumnInfo& info = origins_[i];
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        info.name = column.name;
        info.type = FieldTypeOfSqlType(column.sqlType, column.size, column.digits);
        // Empty for an expression or when the driver doesn't say. The column then has no origin,
        // and notNull isn't taken from the driver's answer.
        const std::string table = ColumnText(statement_.get(), number, SQL_DESC_BASE_TABLE_NAME);
        if (!table.empty()) {
            const std::string schema = ColumnText(statement_.get(), number, SQL_DESC_SCHEMA_NAME);
            info.originTable = schema.empty() ? table : schema + "." + table;
            info.originColumn = ColumnText(statement_.get(), number, SQL_DESC_BASE_COLUMN_NAME);
            info.notNull = column.nullable == SQL_NO_NULLS;
        }
        // A table's long text is its CLOB; long binary its BLOB.
        info.largeObject =
            IsLongSqlType(column.sqlType) && (column.kind == OdbcColumnKind::Binary || !info.originTable.empty());
    }
}

bool OdbcStatement::Truncated(const Shape& column, SQLLEN indicator) const {
    if (indicator == SQL_NULL_DATA) return false;
    // The driver couldn't tell the full length, so the value is taken as cut and read again.
    if (indicator == SQL_NO_TOTAL) return true;
    // The indicator holds the full length without terminator. A text slot of 42 bytes with
    // two-byte units holds up to 40, so 42 means cut; a number fits up to 71 characters.
    // Fixed-size kinds always fit.
    if (column.kind == OdbcColumnKind::Text || column.kind == OdbcColumnKind::Numeric ||
        column.kind == OdbcColumnKind::Binary)
        return indicator > column.slot - TerminatorBytes(column.kind);
    return false;
}

void OdbcStatement::ReadWhole(int index, Value& into) const {
    const Shape& column = shape_[static_cast<std::size_t>(index)];
    SQLHSTMT statement = statement_.get();
    // SQLGetData reads from the row the cursor stands on, and after a batch fetch that must be
    // chosen, counting from 1. With one row per fetch the cursor is already there.
    if (batchRows_ > 1)
        Check(SQLSetPos(statement, static_cast<SQLSETPOSIROW>(row_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
    const SQLLEN terminator = TerminatorBytes(column.kind);
    std::vector<unsigned char> whole, piece(64 * 1024);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, static_cast<SQLUSMALLINT>(index + 1), CTypeOf(column.kind),
                                        piece.data(), static_cast<SQLLEN>(piece.size()), &indicator);
        if (rc == SQL_NO_DATA) break;
        Check(rc);
        if (indicator == SQL_NULL_DATA) {
            into.SetNull();
            return;
        }
        // Each piece of text ends in a terminator, which must not get in between the joined parts.
        const SQLLEN room = static_cast<SQLLEN>(piece.size()) - terminator;
        // The indicator tells what was left before this call, which can exceed what was delivered.
        // For 100000 bytes of text with two-byte units, the first call gives 65534 and the second
        // the remaining 34466.
        const SQLLEN length = indicator == SQL_NO_TOTAL || indicator > room ? room : indicator;
        whole.insert(whole.end(), piece.begin(), piece.begin() + length);
        // A cut piece returns SQL_SUCCESS_WITH_INFO and the loop goes on; plain success means this
        // was the last.
        if (rc == SQL_SUCCESS) break;
    }
    ValueOfBytes(column.kind, whole.data(), whole.size(), into);
}

void OdbcStatement::ReadAt(int index, Value& into) const {
    const Shape& column = shape_[static_cast<std::size_t>(index)];
    const SQLLEN indicator = column.indicators[row_];
    try {
        if (indicator == SQL_NULL_DATA) {
            into.SetNull();
        } else if (Truncated(column, indicator)) {
            ReadWhole(index, into);
        } else {
            // Integers and timestamps have a fixed size, so the slot gives their length; for the
            // other kinds the indicator does.
            const std::size_t length = column.kind == OdbcColumnKind::Integer || column.kind == OdbcColumnKind::DateTime
                                           ? static_cast<std::size_t>(column.slot)
                                           : static_cast<std::size_t>(indicator);
            ValueOfBytes(column.kind, column.values.data() + row_ * static_cast<SQLULEN>(column.slot), length, into);
        }
    } catch (const EngineError&) {
        // Passed on untouched, so its type and code survive; only other data errors get the
        // column's name.
        throw;
    } catch (const DataError& error) {
        throw DataError(std::string(error.what()) + " (coluna " + column.name + ")");
    }
}

void OdbcStatement::ReadColumn(int index, Value& into) const {
    // Needs a Step that returned true: before it, or after the last row, the arrays hold no
    // current row.
    if (state_ != State::Reading || row_ >= fetched_) throw EngineError("Leitura de coluna sem linha corrente");
    if (index < 0 || index >= static_cast<int>(shape_.size()))
        throw EngineError("Coluna " + std::to_string(index + 1) + " não existe no resultado");
    ReadAt(index, into);
}

}  // namespace data
