#include <gtest/gtest.h>

#include "DataError.h"
#include "PgValues.h"

using data::EncodeDateTime;
using data::Value;

namespace {

// numeric's type modifier for precision p and scale s, as the server reports it.
int NumericModifier(int precision, int scale) { return ((precision << 16) | scale) + 4; }

}  // namespace

TEST(PgValuesTest, ColumnTypesMapToFieldTypes) {
    using data::FieldType;
    namespace t = data::pgtype;
    struct Case {
        const char* why;
        data::PgOid type;
        int modifier;
        FieldType expected;
    };
    const Case cases[] = {
        {"numeric(10) holds integers", t::kNumeric, NumericModifier(10, 0), FieldType::Integer},
        {"numeric(18,0) still fits 64 bits", t::kNumeric, NumericModifier(18, 0), FieldType::Integer},
        {"numeric(38) does not fit 64 bits", t::kNumeric, NumericModifier(38, 0), FieldType::Number},
        {"numeric(15,2) is a decimal", t::kNumeric, NumericModifier(15, 2), FieldType::Number},
        {"numeric without precision is a decimal", t::kNumeric, -1, FieldType::Number},
        {"bigint", t::kInt8, -1, FieldType::Integer},
        {"integer", t::kInt4, -1, FieldType::Integer},
        {"smallint", t::kInt2, -1, FieldType::Integer},
        {"double precision", t::kFloat8, -1, FieldType::Number},
        {"text", t::kText, -1, FieldType::Text},
        {"varchar(20)", 1043, 24, FieldType::Text},
        {"timestamp", t::kTimestamp, -1, FieldType::DateTime},
        {"timestamptz", t::kTimestampTz, -1, FieldType::DateTime},
        {"date", t::kDate, -1, FieldType::DateTime},
        {"bytea", t::kBytea, -1, FieldType::Blob},
        {"uuid reads as its text", 2950, -1, FieldType::Text},
    };
    for (const auto& c : cases) EXPECT_EQ(data::FieldTypeOfColumn(c.type, c.modifier), c.expected) << c.why;
}

TEST(PgValuesTest, ValuesBecomeTypedParameters) {
    namespace t = data::pgtype;
    struct Case {
        const char* why;
        Value value;
        bool isNull;
        std::string data;
        data::PgOid type;
        int format;
    };
    const Case cases[] = {
        {"NULL takes the type of its place", Value::Null(), true, "", 0, 0},
        {"integer as int8", Value::Integer(-9223372036854775807LL), false, "-9223372036854775807", t::kInt8, 0},
        {"number as its shortest exact decimal", Value::Number(0.29), false, "0.29", t::kNumeric, 0},
        {"negative number", Value::Number(-1234.5678), false, "-1234.5678", t::kNumeric, 0},
        {"text takes the type of its place", Value::Text("ação"), false, "ação", 0, 0},
        {"date-time as timestamp", Value::Date(EncodeDateTime(2024, 2, 29, 13, 45, 30.25)), false,
         "2024-02-29 13:45:30.250", t::kTimestamp, 0},
        {"date before 1900", Value::Date(EncodeDateTime(1850, 7, 14)), false, "1850-07-14 00:00:00.000", t::kTimestamp,
         0},
        {"blob in binary, NUL bytes kept", Value::Bytes(data::Blob{{0, 'a', 0, 255}}), false,
         std::string("\0a\0\xff", 4), t::kBytea, 1},
    };
    for (const auto& c : cases) {
        const auto p = data::ParameterOf(c.value);
        EXPECT_EQ(p.isNull, c.isNull) << c.why;
        EXPECT_EQ(p.data, c.data) << c.why;
        EXPECT_EQ(p.type, c.type) << c.why;
        EXPECT_EQ(p.format, c.format) << c.why;
    }
}

TEST(PgValuesTest, NumberThatIsNoValueIsRefused) {
    try {
        data::ParameterOf(Value::Number(std::numeric_limits<double>::infinity()));
        FAIL() << "infinity was bound";
    } catch (const data::EngineError& error) {
        EXPECT_EQ(error.Code(), 1426);
    }
}

TEST(PgValuesTest, ResultTextBecomesValues) {
    using K = data::PgColumnKind;
    struct Case {
        const char* why;
        K kind;
        std::string text;
        Value expected;
    };
    const Case cases[] = {
        {"whole numeric is an integer", K::Numeric, "-42", Value::Integer(-42)},
        {"numeric with zero fraction is an integer", K::Numeric, "12.00", Value::Integer(12)},
        {"decimal numeric", K::Numeric, "0.29", Value::Number(0.29)},
        {"numeric past 64 bits is the nearest double", K::Numeric, "12345678901234567890123456789012345678",
         Value::Number(12345678901234567890123456789012345678.0)},
        {"boolean", K::Boolean, "t", Value::Integer(1)},
        {"float", K::Float, "1.5e-07", Value::Number(1.5e-07)},
        {"timestamp with fraction", K::DateTime, "2024-01-02 03:04:05.25",
         Value::Date(EncodeDateTime(2024, 1, 2, 3, 4, 5.25))},
        {"date", K::DateTime, "1850-07-14", Value::Date(EncodeDateTime(1850, 7, 14))},
        {"timestamptz keeps the wall clock", K::DateTime, "2024-01-02 03:04:05-03:30",
         Value::Date(EncodeDateTime(2024, 1, 2, 3, 4, 5))},
        {"year 9999", K::DateTime, "9999-12-31 23:59:59", Value::Date(EncodeDateTime(9999, 12, 31, 23, 59, 59))},
        {"before Christ", K::DateTime, "0044-03-15 BC", Value::Date(EncodeDateTime(-43, 3, 15))},
        {"bytea hex with NUL bytes", K::Bytea, "\\x00ff6100", Value::Bytes(data::Blob{{0, 255, 'a', 0}})},
        {"empty bytea", K::Bytea, "\\x", Value::Bytes(data::Blob{})},
        {"text as it is", K::Text, "ação", Value::Text("ação")},
    };
    for (const auto& c : cases) {
        Value read = Value::Text("previous");
        data::ReadPgValue(c.kind, c.text, read);
        EXPECT_EQ(read, c.expected) << c.why << ": " << read.Describe();
    }
}

TEST(PgValuesTest, UnreadableTextNamesTheValue) {
    using K = data::PgColumnKind;
    const std::pair<K, std::string> cases[] = {
        {K::Integer, "12x"}, {K::Numeric, "NaNx"}, {K::DateTime, "infinity"}, {K::Bytea, "\\x0g"}};
    for (const auto& [kind, text] : cases) {
        Value read;
        try {
            data::ReadPgValue(kind, text, read);
            ADD_FAILURE() << text << " was read as " << read.Describe();
        } catch (const data::DataError& error) {
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
}

TEST(PgValuesTest, TimestampTextRoundTrips) {
    for (const double days : {EncodeDateTime(2024, 2, 29, 13, 45, 30), EncodeDateTime(1899, 12, 29, 6, 0, 0),
                              EncodeDateTime(1, 1, 1), EncodeDateTime(9999, 12, 31, 23, 59, 59.5)}) {
        EXPECT_EQ(data::DaysOfTimestampText(data::TimestampText(days)), days) << data::TimestampText(days);
    }
}
