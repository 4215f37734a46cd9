/*
 * Runs one ODBC statement on the engine, from its text to the application's buffers. Prepare turns
 * the markers into named ones, and Execute binds the parameters and makes the first step at once,
 * holding that row in pendingRow. Describe looks at the held row to type computed columns, and
 * Fetch then delivers it before stepping further. Fetch keeps its rows in rowset, from which bound
 * columns are filled and GetData reads. Engine exceptions leave as DriverError, and CloseCursor
 * drops the reading state before each new run.
 */
#include "DataError.h"
#include "SqlLexer.h"
#include "TestDriverErrors.h"
#include "TestDriverHandles.h"
#include "TestDriverValues.h"

namespace oracletestdriver {

namespace {

// How a column of the engine's type is described, as Oracle's driver does:
// NUMBER(p,0) as DECIMAL, NUMBER as DOUBLE (fetched as text all the same),
// VARCHAR2 as wide VARCHAR, CLOB as wide long text, DATE as TIMESTAMP.
ColumnShape ShapeOf(data::ColumnInfo info, data::FieldType type) {
    ColumnShape shape;
    switch (type) {
        case data::FieldType::Integer:
            shape.sqlType = SQL_DECIMAL;
            shape.size = 18;
            break;
        case data::FieldType::Number:
            shape.sqlType = SQL_DOUBLE;
            shape.size = 15;
            break;
        case data::FieldType::DateTime:
            shape.sqlType = SQL_TYPE_TIMESTAMP;
            shape.size = 19;
            break;
        case data::FieldType::Blob: shape.sqlType = SQL_LONGVARBINARY; break;
        default:
            // A large object is described with size 0, meaning no stated limit, while other text
            // gets 4000.
            shape.sqlType = info.largeObject ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            shape.size = info.largeObject ? 0 : 4000;
            break;
    }
    shape.info = std::move(info);
    return shape;
}

// Kinds not listed here count as text, so the result is never Unknown.
data::FieldType TypeOfValue(const data::Value& value) {
    switch (value.Kind()) {
        case data::ValueKind::Integer: return data::FieldType::Integer;
        case data::ValueKind::Number: return data::FieldType::Number;
        case data::ValueKind::DateTime: return data::FieldType::DateTime;
        case data::ValueKind::Blob: return data::FieldType::Blob;
        default: return data::FieldType::Text;
    }
}

}  // namespace

std::string NamedMarkers(const std::string& text, int& markers) {
    // The one lexer knows no "?": each is read as "@" (one character for
    // one, so offsets hold), and only those outside literals, quoted names
    // and comments come back as symbols.
    std::string readable = text;
    for (char& c : readable)
        if (c == '?') c = '@';
    markers = 0;
    std::string named;
    std::size_t copied = 0;
    for (const data::Token& token : data::Tokenize(readable, true)) {
        // The original text tells a marker from an "@" that was there already. For example, "a = ?
        // AND b = '?'" becomes "a = :p1 AND b = '?'" with markers at 1.
        if (token.kind != data::TokenKind::Symbol || text[token.offset] != '?') continue;
        named.append(text, copied, token.offset - copied);
        named += ":p" + std::to_string(++markers);
        copied = token.offset + 1;
    }
    named.append(text, copied);
    return named;
}

void Statement::Prepare(const std::string& text) {
    // Recorded before anything can fail, so the log also holds texts the engine refuses.
    connection.Record(text);
    CloseCursor();
    executed = false;
    shape.clear();
    // The old statement goes first: if the new text fails, Execute answers HY010 instead of
    // running the previous one.
    prepared.reset();
    try {
        prepared = connection.session->Prepare(NamedMarkers(text, markers));
    } catch (const std::exception& error) {
        throw ErrorOf(error);
    }
}

data::Value Statement::ParameterValue(int marker) const {
    const auto bound = parameters.find(marker);
    if (bound == parameters.end())
        throw DriverError{{"07002", 0, "[Oracle][ODBC]parâmetro " + std::to_string(marker) + " sem valor"}};
    const BoundParameter& p = bound->second;
    // Without an indicator, character data is taken as NUL-terminated and other types as
    // bufferLength bytes long.
    const SQLLEN length =
        p.indicator ? *p.indicator : (p.cType == SQL_C_CHAR || p.cType == SQL_C_WCHAR ? SQL_NTS : p.bufferLength);
    return ValueOfBuffer(p.cType, p.sqlType, p.buffer, length);
}

void Statement::Execute() {
    if (!prepared) throw DriverError{{"HY010", 0, "[Oracle][ODBC]comando não preparado"}};
    CloseCursor();
    try {
        if (executed) prepared->Reset();
        // Set before binding, so that a run failing halfway is still reset by the next one.
        executed = true;
        // ODBC counts markers from 1, the engine from 0: ":p1" is bound at index 0.
        for (int marker = 1; marker <= markers; ++marker) prepared->Bind(marker - 1, ParameterValue(marker));
        pendingRow = prepared->Step();
        // A statement with result columns reports -1, since its rows are not counted in advance.
        affected = prepared->ColumnCount() == 0 ? prepared->AffectedRows() : -1;
    } catch (const DriverError&) {
        throw;
    } catch (const std::exception& error) {
        throw ErrorOf(error);
    }
    // Describe keeps a shape it already has, so one made before the run must go for computed
    // columns to be typed from the first row.
    shape.clear();
    Describe();
    reading = prepared->ColumnCount() > 0;
}

void Statement::Describe() {
    if (!shape.empty() || !prepared) return;
    try {
        const int count = prepared->ColumnCount();
        std::vector<data::Value> first;
        // Reading the held row here does not use it up: pendingRow stays set and NextRow reads the
        // same row again. With no row at hand, a column of Unknown type is described as text.
        if (pendingRow) {
            first.resize(static_cast<std::size_t>(count));
            prepared->ReadRow(first);
        }
        for (int i = 0; i < count; ++i) {
            data::ColumnInfo info = prepared->Column(i);
            data::FieldType columnType = info.type;
            // A computed column takes the type of its first value, as the module's data sets do.
            if (columnType == data::FieldType::Unknown && !first.empty())
                columnType = TypeOfValue(first[static_cast<std::size_t>(i)]);
            shape.push_back(ShapeOf(std::move(info), columnType));
        }
    } catch (const std::exception& error) {
        throw ErrorOf(error);
    }
}

bool Statement::NextRow(std::vector<data::Value>& row) {
    // The engine already stands on the held row, and stepping now would lose it.
    if (pendingRow) {
        pendingRow = false;
    } else if (!prepared->Step()) {
        reading = false;
        return false;
    }
    row.resize(shape.size());
    prepared->ReadRow(row);
    return true;
}

SQLRETURN Statement::Fetch() {
    if (!reading && !pendingRow) {
        if (rowsFetched) *rowsFetched = 0;
        rowset.clear();
        return SQL_NO_DATA;
    }
    rowset.resize(rowArraySize);
    SQLULEN rows = 0;
    // The count is tested before NextRow, so no row is stepped over once the rowset is full. With
    // rowArraySize 10 and 3 rows left, rows ends at 3, statuses 0 to 2 are success and 3 to 9 are
    // no row.
    try {
        while (rows < rowArraySize && NextRow(rowset[rows])) ++rows;
    } catch (const std::exception& error) {
        reading = false;
        throw ErrorOf(error);
    }
    rowset.resize(rows);
    position = 0;
    // Each fetch starts GetData again at the first row and at the beginning of every column.
    readOffsets.assign(shape.size(), 0);
    if (rowsFetched) *rowsFetched = rows;
    if (rowStatus)
        for (SQLULEN i = 0; i < rowArraySize; ++i) rowStatus[i] = i < rows ? SQL_ROW_SUCCESS : SQL_ROW_NOROW;
    if (rows == 0) return SQL_NO_DATA;
    bool cut = false;
    for (const auto& [number, column] : columns) {
        if (number < 1 || static_cast<std::size_t>(number) > shape.size()) continue;
        for (SQLULEN row = 0; row < rows; ++row) {
            // Binding is by column: with a bufferLength of 100, row 2 is written from byte 200,
            // and its indicator is the third in the array.
            auto* buffer = column.buffer
                               ? static_cast<char*>(column.buffer) + row * static_cast<SQLULEN>(column.bufferLength)
                               : nullptr;
            std::size_t written = 0;
            try {
                // A cut value does not stop the loop; the remaining values are still written and
                // one 01004 record covers them all.
                cut |= PutValue(rowset[row][static_cast<std::size_t>(number - 1)], column.cType, buffer,
                                column.bufferLength, column.indicator ? column.indicator + row : nullptr, 0,
                                written) == SQL_SUCCESS_WITH_INFO;
            } catch (const std::exception& error) {
                throw DriverError{{"07006", 0, "[Oracle][ODBC]coluna " + std::to_string(number) + ": " + error.what()}};
            }
        }
    }
    if (cut) {
        diagnostics.push_back({"01004", 0, "[Oracle][ODBC]String data, right truncated"});
        return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
}

// The prepared statement and its shape stay, so Execute can run again without another Prepare.
void Statement::CloseCursor() {
    reading = false;
    pendingRow = false;
    rowset.clear();
}

SQLRETURN Statement::GetData(SQLUSMALLINT column, SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN length,
                             SQLLEN* indicator) {
    if (position >= rowset.size() || column < 1 || column > shape.size())
        throw DriverError{{"07009", 0, "[Oracle][ODBC]coluna " + std::to_string(column) + " sem valor corrente"}};
    std::size_t& offset = readOffsets[column - 1];
    const data::Value& value = rowset[position][column - 1];
    // SIZE_MAX marks a column already given whole. Otherwise offset is where the next piece
    // starts: if a cut read reports 99 written from offset 0, the next call continues at 99.
    if (offset == SIZE_MAX) return SQL_NO_DATA;
    std::size_t written = 0;
    SQLRETURN rc = SQL_SUCCESS;
    try {
        rc = PutValue(value, cType, buffer, length, indicator, offset, written);
    } catch (const std::exception& error) {
        throw DriverError{{"07006", 0, "[Oracle][ODBC]coluna " + std::to_string(column) + ": " + error.what()}};
    }
    // The value given whole, the next call for it has no more data.
    offset = rc == SQL_SUCCESS ? SIZE_MAX : offset + written;
    if (rc == SQL_SUCCESS_WITH_INFO) diagnostics.push_back({"01004", 0, "[Oracle][ODBC]String data, right truncated"});
    return rc;
}

}  // namespace oracletestdriver
