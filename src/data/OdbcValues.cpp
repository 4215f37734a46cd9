/*
 * Maps values and types between the engine and ODBC in both directions. A column's SQL type gives
 * its kind, and the kind gives the C type the driver converts to, so ColumnKindOfSqlType and
 * CTypeOf together fix what the fetched bytes look like. For parameters, OdbcParameterOf builds a
 * buffer that owns its bytes, with an indicator giving their length. Numbers that aren't integers
 * travel as decimal text both ways, and timestamps as ODBC's structure.
 */
#include "OdbcValues.h"

#include <cmath>
#include <cstring>
#include <string>

#include "DataError.h"
#include "OdbcText.h"
#include "PgValues.h"

namespace data {

namespace {

// Text past this many UTF-16 units goes as a long text.
constexpr std::size_t kLongTextUnits = 4000;

// Copies the value's bytes as they are in memory, so T has to be a plain type laid out as the C
// type declared to the driver.
template <typename T>
void Store(OdbcParameter& p, const T& value) {
    p.data.resize(sizeof value);
    std::memcpy(p.data.data(), &value, sizeof value);
    p.indicator = static_cast<SQLLEN>(sizeof value);
}

}  // namespace

OdbcColumnKind ColumnKindOfSqlType(SQLSMALLINT sqlType) {
    switch (sqlType) {
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT: return OdbcColumnKind::Integer;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE: return OdbcColumnKind::Numeric;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP: return OdbcColumnKind::DateTime;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY: return OdbcColumnKind::Binary;
        // Types not listed, such as SQL_TYPE_TIME or SQL_GUID, are left for the driver to convert
        // to text.
        default: return OdbcColumnKind::Text;
    }
}

SQLSMALLINT CTypeOf(OdbcColumnKind kind) {
    switch (kind) {
        case OdbcColumnKind::Integer: return SQL_C_SBIGINT;
        // As text, a decimal keeps digits that a double would round away.
        case OdbcColumnKind::Numeric: return SQL_C_CHAR;
        case OdbcColumnKind::DateTime: return SQL_C_TYPE_TIMESTAMP;
        case OdbcColumnKind::Binary: return SQL_C_BINARY;
        case OdbcColumnKind::Text: return SQL_C_WCHAR;
    }
    return SQL_C_WCHAR;
}

FieldType FieldTypeOfSqlType(SQLSMALLINT sqlType, SQLULEN columnSize, SQLSMALLINT decimalDigits) {
    switch (ColumnKindOfSqlType(sqlType)) {
        case OdbcColumnKind::Integer: return FieldType::Integer;
        case OdbcColumnKind::Numeric:
            // Eighteen digits always fit in 64 bits, while nineteen may not. NUMERIC(18,0) is an
            // Integer; NUMERIC(19,0) and NUMERIC(10,2) are Numbers, and so is a column whose size
            // is reported as 0.
            if ((sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL) && decimalDigits == 0 && columnSize > 0 &&
                columnSize <= 18)
                return FieldType::Integer;
            return FieldType::Number;
        case OdbcColumnKind::DateTime: return FieldType::DateTime;
        case OdbcColumnKind::Binary: return FieldType::Blob;
        case OdbcColumnKind::Text: return FieldType::Text;
    }
    return FieldType::Unknown;
}

bool IsLongSqlType(SQLSMALLINT sqlType) {
    return sqlType == SQL_LONGVARCHAR || sqlType == SQL_WLONGVARCHAR || sqlType == SQL_LONGVARBINARY;
}

SQL_TIMESTAMP_STRUCT TimestampOfDays(double days) {
    const CivilDateTime c = DecodeDateTime(days);
    SQL_TIMESTAMP_STRUCT t{};
    t.year = static_cast<SQLSMALLINT>(c.year);
    t.month = static_cast<SQLUSMALLINT>(c.month);
    t.day = static_cast<SQLUSMALLINT>(c.day);
    t.hour = static_cast<SQLUSMALLINT>(c.hour);
    t.minute = static_cast<SQLUSMALLINT>(c.minute);
    t.second = static_cast<SQLUSMALLINT>(c.second);
    // ODBC counts the fraction in nanoseconds: 250 milliseconds become 250000000.
    t.fraction = static_cast<SQLUINTEGER>(c.millisecond) * 1000000u;
    return t;
}

double DaysOfTimestamp(const SQL_TIMESTAMP_STRUCT& t) {
    // Microseconds at most, in one division, as the libpq engine reads a timestamp's text.
    const SQLUINTEGER microseconds = t.fraction / 1000u;
    // A fraction of 123456789 was cut to 123456 microseconds and gives 0.123456; the digits beyond
    // are dropped, not rounded.
    const double fraction = static_cast<double>(microseconds) / 1e6;
    return EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second + fraction);
}

OdbcParameter OdbcParameterOf(const Value& value) {
    OdbcParameter p;
    switch (value.Kind()) {
        // Keeps the defaults with an empty buffer, for which BindParameters passes a null data
        // pointer.
        case ValueKind::Null: return p;
        case ValueKind::Integer:
            p.cType = SQL_C_SBIGINT;
            p.sqlType = SQL_BIGINT;
            p.columnSize = 19;
            Store(p, static_cast<SQLBIGINT>(value.AsInteger()));
            return p;
        case ValueKind::Number: {
            const double v = value.AsNumber();
            // Infinity and NaN have no decimal form to send, so they are refused here, before the
            // driver sees them.
            if (!std::isfinite(v)) throw EngineError("ORA-01426: numeric overflow: " + NumberToText(v), 1426);
            const std::string text = NumberToText(v);
            const auto point = text.find('.');
            const bool exponent = text.find_first_of("eE") != std::string::npos;
            p.cType = SQL_C_CHAR;
            p.sqlType = SQL_DECIMAL;
            // For 12.345 the scale is 6 - 2 - 1 = 3. In exponent form the digits after the point
            // don't tell the scale, so 0 is declared.
            p.decimalDigits =
                point == std::string::npos || exponent ? 0 : static_cast<SQLSMALLINT>(text.size() - point - 1);
            p.columnSize = std::max<SQLULEN>(38, static_cast<SQLULEN>(text.size()));
            p.data.assign(text.begin(), text.end());
            // The terminator is in the buffer but not in the indicator, which counts the digits
            // alone.
            p.data.push_back(0);
            p.indicator = static_cast<SQLLEN>(text.size());
            return p;
        }
        case ValueKind::Text: {
            const OdbcWideText wide = WideOf(value.TextRef());
            p.cType = SQL_C_WCHAR;
            p.sqlType = wide.size() > kLongTextUnits ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            // An empty text still declares a size of 1, since a driver may refuse 0; the indicator
            // of 0 bytes is what says it is empty.
            p.columnSize = std::max<SQLULEN>(1, wide.size());
            const std::size_t bytes = wide.size() * sizeof(SQLWCHAR);
            p.data.resize(bytes + sizeof(SQLWCHAR), 0);
            if (bytes) std::memcpy(p.data.data(), wide.data(), bytes);
            p.indicator = static_cast<SQLLEN>(bytes);
            return p;
        }
        case ValueKind::DateTime:
            p.cType = SQL_C_TYPE_TIMESTAMP;
            p.sqlType = SQL_TYPE_TIMESTAMP;
            p.columnSize = 23;
            // Three digits match the milliseconds that TimestampOfDays writes.
            p.decimalDigits = 3;
            Store(p, TimestampOfDays(value.AsDateTime()));
            return p;
        case ValueKind::Blob: {
            const auto& bytes = value.AsBlob().bytes;
            p.cType = SQL_C_BINARY;
            p.sqlType = SQL_LONGVARBINARY;
            p.columnSize = std::max<SQLULEN>(1, bytes.size());
            p.data = bytes;
            // Gives an empty blob a data pointer, as BindParameters would pass null for an empty
            // buffer. The indicator stays 0, so the extra byte isn't sent.
            if (p.data.empty()) p.data.push_back(0);
            p.indicator = static_cast<SQLLEN>(bytes.size());
            return p;
        }
    }
    return p;
}

void ReadNumberText(std::string_view text, Value& into) {
    std::string exact(text);
    // A driver may write the decimal comma of its locale. A single comma with no point is taken as
    // one, so 1234,5 is read as 1234.5; a text with two commas, or with a point, goes on
    // unchanged.
    if (exact.find('.') == std::string::npos) {
        const auto comma = exact.find(',');
        if (comma != std::string::npos && exact.find(',', comma + 1) == std::string::npos) exact[comma] = '.';
    }
    try {
        ReadPgValue(PgColumnKind::Numeric, exact, into);
    } catch (const DataError&) {
        // Shows the text as the driver sent it, before any comma was replaced.
        throw DataError("Valor '" + std::string(text) + "' recebido do driver ODBC não é um número");
    }
}

}  // namespace data
