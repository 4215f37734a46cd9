#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string_view>
#include <vector>

#include "Engine.h"
#include "Value.h"

namespace data {

// How values cross into and out of an ODBC driver.

// How a result column is fetched and becomes a value: integers as 64-bit
// integers; exact numbers (NUMERIC, DECIMAL, and FLOAT, which Oracle keeps
// as decimal) as their text, never through a double on the way; dates and
// timestamps as ODBC timestamps; binary as bytes; everything else as
// UTF-16 text.
enum class OdbcColumnKind { Integer, Numeric, Text, DateTime, Binary };

OdbcColumnKind ColumnKindOfSqlType(SQLSMALLINT sqlType);
// The C type a column of that kind is fetched as.
SQLSMALLINT CTypeOf(OdbcColumnKind kind);

// The field type of a column as the driver describes it (SQLDescribeCol):
// NUMERIC/DECIMAL without a scale and of 18 digits at most are integers,
// as the libpq engine makes numeric(p,0).
FieldType FieldTypeOfSqlType(SQLSMALLINT sqlType, SQLULEN columnSize, SQLSMALLINT decimalDigits);
// Whether the column is a large object (CLOB, BLOB) kind.
bool IsLongSqlType(SQLSMALLINT sqlType);

// A day count (days since 1899-12-30) as an ODBC timestamp, to the millisecond.
SQL_TIMESTAMP_STRUCT TimestampOfDays(double days);
// An ODBC timestamp as a day count, to the microsecond.
double DaysOfTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp);

// One parameter as SQLBindParameter takes it.
struct OdbcParameter {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT decimalDigits = 0;
    std::vector<unsigned char> data;
    SQLLEN indicator = SQL_NULL_DATA;
};

// A value as a typed parameter: integers as BIGINT, numbers as DECIMAL in
// their shortest exact decimal text, date-times as TIMESTAMP, text as
// UTF-16 (WVARCHAR), blobs as LONGVARBINARY, NULL as a NULL text. Raises
// EngineError (ORA-01426) for a number that is no finite value, DataError
// for text that is not UTF-8.
OdbcParameter OdbcParameterOf(const Value& value);

// Reads the exact text of a number (as the driver gives it) into `into`, as
// the libpq engine reads numeric text: whole values that fit 64 bits stay
// integers, the rest becomes the nearest double of the exact decimal. A
// decimal comma (a driver answering in its locale) reads as a point.
// Raises DataError naming the text.
void ReadNumberText(std::string_view text, Value& into);

}  // namespace data
