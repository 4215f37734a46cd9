// What crosses the ODBC boundary: markers, text in UTF-16, timestamps, numbers.
#include <gtest/gtest.h>

#include <string>

#include "DataError.h"
#include "OdbcParameters.h"
#include "OdbcText.h"
#include "OdbcValues.h"

using data::Value;

// ODBC's question marks have no names, so PrepareForOdbc also returns the names in order of first
// use and, for each question mark, an index into them. For ":a, :B, :A" the names are a and B and
// the markers 0, 1, 0: names match without regard to case, and one value serves two positions.
TEST(OdbcParameters, MarkersBecomeQuestionMarksOutsideLiteralsAndCasts) {
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> names;
        std::vector<std::size_t> markers;
    };
    const Case cases[] = {
        {"SELECT :a, :B, :A FROM t", "SELECT ?, ?, ? FROM t", {"a", "B"}, {0, 1, 0}},
        {"SELECT ':a', \":b\", x::integer -- :c\nFROM t WHERE y = :1",
         "SELECT ':a', \":b\", x::integer -- :c\nFROM t WHERE y = ?",
         {"1"},
         {0}},
        {"SELECT 1 FROM dual", "SELECT 1 FROM dual", {}, {}},
    };
    for (const Case& c : cases) {
        const data::OdbcStatementText text = data::PrepareForOdbc(c.sql);
        EXPECT_EQ(text.sql, c.expected);
        EXPECT_EQ(text.names, c.names) << c.sql;
        EXPECT_EQ(text.markers, c.markers) << c.sql;
    }
    // A literal that is not closed is refused, since where it ends decides which colons are
    // markers.
    EXPECT_THROW(data::PrepareForOdbc("SELECT 'open"), data::DataError);
}

// Going to UTF-16 is strict and coming back is lenient: bad UTF-8 throws, while a bad UTF-16 unit
// is replaced.
TEST(OdbcText, Utf8AndUtf16RoundTrip) {
    for (const std::string text : {"", "abc", "ação ÇÉ", "€ 𝄞 \xF0\x9F\x98\x80"}) {
        const data::OdbcWideText wide = data::WideOf(text);
        EXPECT_EQ(data::Utf8Of(wide), text);
    }
    EXPECT_EQ(data::WideOf("𝄞").size(), 2u) << "a surrogate pair";
    // In order: a lead byte with nothing after it, a sequence cut off at the end, an overlong form
    // of "/", and a surrogate encoded as if it were a character.
    for (const std::string bad : {"\xE7", "a\xC3", "\xC0\xAF", "\xED\xA0\x80"})
        EXPECT_THROW(data::WideOf(bad), data::DataError) << "not UTF-8";
    const SQLWCHAR lone[] = {0xD800, 'a'};
    // The lone surrogate comes back as U+FFFD, bytes EF BF BD. The expected text is split in two
    // because "\xBDa" would take the "a" as another hex digit.
    EXPECT_EQ(data::Utf8Of(lone, 2),
              "\xEF\xBF\xBD"
              "a");
}

TEST(OdbcValues, TimestampsKeepTheDayCountToTheMillisecond) {
    for (const double days : {data::EncodeDateTime(2024, 6, 30, 13, 45, 7.25), data::EncodeDateTime(1899, 12, 30),
                              data::EncodeDateTime(2000, 2, 29, 23, 59, 59.999)}) {
        const SQL_TIMESTAMP_STRUCT t = data::TimestampOfDays(days);
        EXPECT_EQ(data::DaysOfTimestamp(t), days);
    }
}

// A whole value becomes an Integer even when written "12.000". The 18-digit case lies beyond 2^53,
// so a detour through double would lose its last digits. A decimal comma is read like a point.
TEST(OdbcValues, NumbersAreReadFromTheirExactText) {
    struct Case {
        const char* text;
        Value expected;
    };
    const Case cases[] = {
        {"123456789012345678", Value::Integer(123456789012345678)},
        {"12.000", Value::Integer(12)},
        {"0.3", Value::Number(0.3)},
        {"-1234567890.123456789", Value::Number(-1234567890.123456789)},
        {"1,5", Value::Number(1.5)},
        {"1e+20", Value::Number(1e20)},
    };
    for (const Case& c : cases) {
        Value read;
        data::ReadNumberText(c.text, read);
        EXPECT_EQ(read, c.expected) << c.text;
    }
    Value read;
    EXPECT_THROW(data::ReadNumberText("doze", read), data::DataError);
}

// Numbers with a fraction travel as decimal text, so the server gets 0.1 and not the binary double
// nearest to it.
TEST(OdbcValues, ParametersAreBoundByType) {
    struct Case {
        Value value;
        SQLSMALLINT cType, sqlType;
    };
    const Case cases[] = {
        {Value::Integer(7), SQL_C_SBIGINT, SQL_BIGINT},
        {Value::Number(0.1), SQL_C_CHAR, SQL_DECIMAL},
        {Value::Date(0), SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP},
        {Value::Text("ação"), SQL_C_WCHAR, SQL_WVARCHAR},
        {Value::Bytes(data::Blob{{1}}), SQL_C_BINARY, SQL_LONGVARBINARY},
    };
    for (const Case& c : cases) {
        const data::OdbcParameter p = data::OdbcParameterOf(c.value);
        EXPECT_EQ(p.cType, c.cType) << c.value.Describe();
        EXPECT_EQ(p.sqlType, c.sqlType) << c.value.Describe();
        EXPECT_NE(p.indicator, SQL_NULL_DATA);
    }
    const data::OdbcParameter number = data::OdbcParameterOf(Value::Number(0.1));
    // The last byte of the buffer is not part of the number, hence end() - 1.
    EXPECT_EQ(std::string(number.data.begin(), number.data.end() - 1), "0.1") << "the shortest exact text";
    EXPECT_EQ(number.decimalDigits, 1);
    EXPECT_EQ(data::OdbcParameterOf(Value::Null()).indicator, SQL_NULL_DATA);
    // For a value that is present the indicator holds its length, so 0 means empty text and
    // SQL_NULL_DATA means NULL.
    EXPECT_EQ(data::OdbcParameterOf(Value::Text("")).indicator, 0) << "empty text is no NULL here";
    // Infinity has no decimal text to send.
    EXPECT_THROW(data::OdbcParameterOf(Value::Number(1.0 / 0.0)), data::EngineError);
    EXPECT_THROW(data::OdbcParameterOf(Value::Text("\xE7")), data::DataError);
}
