#include <gtest/gtest.h>

#include "DataError.h"
#include "DataFixture.h"
#include "Value.h"

using data::Value;

TEST(ValueTest, ConvertsBetweenKinds) {
    // text to number and integer, trimmed
    EXPECT_DOUBLE_EQ(Value::Text(" 12.5 ").AsNumber(), 12.5);
    EXPECT_EQ(Value::Text("-42").AsInteger(), -42);
    // numbers to text in their shortest form
    EXPECT_EQ(Value::Number(0.5).AsText(), "0.5");
    EXPECT_EQ(Value::Number(12).AsText(), "12");
    EXPECT_EQ(Value::Number(0.1 + 0.2).AsText(), "0.30000000000000004");
    // a double read as integer rounds to nearest, ties to even
    EXPECT_EQ(Value::Number(2.5).AsInteger(), 2);
    EXPECT_EQ(Value::Number(3.5).AsInteger(), 4);
    // null reads as empty, zero, false
    EXPECT_EQ(Value().AsText(), "");
    EXPECT_EQ(Value().AsNumber(), 0);
    EXPECT_FALSE(Value().AsBoolean());
    // booleans from numbers and words
    EXPECT_TRUE(Value::Text("True").AsBoolean());
    EXPECT_FALSE(Value::Text("0").AsBoolean());
    EXPECT_TRUE(Value::Integer(1).AsBoolean());
}

TEST(ValueTest, DatesCountDaysSince18991230) {
    EXPECT_EQ(data::EncodeDateTime(1899, 12, 30), 0);
    EXPECT_EQ(data::EncodeDateTime(1900, 1, 1), 2);
    EXPECT_EQ(data::EncodeDateTime(2024, 3, 5), 45356);
    EXPECT_DOUBLE_EQ(data::EncodeDateTime(2024, 3, 5, 18, 0, 0), 45356.75);
    // text forms read as dates
    EXPECT_EQ(Value::Text("05/03/2024").AsDateTime(), 45356);
    EXPECT_DOUBLE_EQ(Value::Text("2024-03-05 18:00:00").AsDateTime(), 45356.75);
    // and dates shown as dd/mm/yyyy, with the time when there is one
    EXPECT_EQ(Value::Date(45356).AsText(), "05/03/2024");
    EXPECT_EQ(Value::Date(45356.75).AsText(), "05/03/2024 18:00:00");
    // leap day and its decoding
    const auto leap = data::DecodeDateTime(data::EncodeDateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ((std::vector<int>{leap.year, leap.month, leap.day, leap.hour, leap.minute, leap.second}),
              (std::vector<int>{2024, 2, 29, 23, 59, 59}));
}

TEST(ValueTest, ImpossibleConversionsNameValueAndTarget) {
    ExpectDataError([] { Value::Text("12,5x").AsNumber(); }, {"'12,5x'", "número"});
    ExpectDataError([] { Value::Text("abc").AsInteger(); }, {"'abc'", "inteiro"});
    ExpectDataError([] { Value::Text("31/02/2024").AsDateTime(); }, {"'31/02/2024'", "data-hora"});
    ExpectDataError([] { Value::Text("talvez").AsBoolean(); }, {"'talvez'", "lógico"});
    // a fraction does not fit an integer column
    ExpectDataError([] { Value::Number(1.5).ConvertedTo(data::ValueKind::Integer); }, {"1.5", "inteiro"});
    ExpectDataError([] { Value::Number(1e30).AsInteger(); }, {"inteiro"});
}
