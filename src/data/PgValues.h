#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Engine.h"
#include "Value.h"

namespace data {

// How values cross into and out of PostgreSQL (libpq's text format; bytea
// parameters in binary).

using PgOid = unsigned int;

// Type identifiers of PostgreSQL's built-in types (pg_type.oid), fixed by
// the server's catalog.
namespace pgtype {
constexpr PgOid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
                kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;
}

// How the text of a result column becomes a value.
enum class PgColumnKind { Boolean, Integer, Numeric, Float, Text, DateTime, Bytea };

PgColumnKind ColumnKindOfType(PgOid type);

// The field type of a result column from its type and type modifier:
// numeric(p) and numeric(p,0) up to 18 digits are integers, other numeric
// decimals; timestamp and date are date-times; bytea is a blob.
FieldType FieldTypeOfColumn(PgOid type, int typeModifier);

// One parameter as libpq sends it.
struct PgParameter {
    bool isNull = true;
    std::string data;  // text, or the bytes of a bytea
    PgOid type = 0;    // 0: the server infers it from where the marker stands
    int format = 0;    // 0 text, 1 binary
};

// A value as a typed parameter: integers as int8, numbers as numeric in
// their shortest exact decimal text, date-times as timestamp, blobs as bytea;
// text and NULL take the type the statement gives their place. Raises
// EngineError (ORA-01426) for a number that is no finite value.
PgParameter ParameterOf(const Value& value);

// Reads the text of one result value (as PQgetvalue gives it) into `into`.
// Raises DataError naming the text when it is not of the column's kind.
void ReadPgValue(PgColumnKind kind, std::string_view text, Value& into);

// "yyyy-mm-dd hh:mi:ss.fff" (" BC" for years before 1) of a day count.
std::string TimestampText(double days);
// Days since 1899-12-30 of a date, timestamp or timestamptz text (the zone
// offset is dropped: the wall clock of the session's time zone stays).
double DaysOfTimestampText(std::string_view text);

}  // namespace data
