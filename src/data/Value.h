#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace data {

// A date-time counted in days since 1899-12-30, the time of day as the fraction.
struct DateTime {
    double days = 0;
    bool operator==(const DateTime&) const = default;
};

struct Blob {
    std::vector<unsigned char> bytes;
    bool operator==(const Blob&) const = default;
};

enum class ValueKind { Null, Integer, Number, Text, DateTime, Blob };

const char* KindName(ValueKind kind);

// One database value. Conversions that cannot be made raise DataError naming
// the value and the target type.
class Value {
public:
    Value() = default;
    static Value Null() { return Value(); }
    static Value Integer(std::int64_t v) { return Value(Storage(v)); }
    static Value Number(double v) { return Value(Storage(v)); }
    static Value Text(std::string v) { return Value(Storage(std::move(v))); }
    static Value Date(double days) { return Value(Storage(DateTime{days})); }
    static Value Bytes(Blob v) { return Value(Storage(std::move(v))); }

    ValueKind Kind() const { return static_cast<ValueKind>(storage_.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }

    // Null reads as "" / 0 / false, as the data-access platform does.
    std::string AsText() const;
    double AsNumber() const;
    std::int64_t AsInteger() const;
    double AsDateTime() const;
    bool AsBoolean() const;
    const Blob& AsBlob() const;

    // The value converted to `kind`, raising DataError when it cannot be.
    // Null stays null.
    Value ConvertedTo(ValueKind kind) const;

    // Text as it would be shown to a person in a message.
    std::string Describe() const;

    bool operator==(const Value&) const = default;

    // Read access for hot loops that know the kind.
    const std::string& TextRef() const { return std::get<std::string>(storage_); }
    std::string& MutableText();
    void SetInteger(std::int64_t v) { storage_ = v; }
    void SetNumber(double v) { storage_ = v; }
    void SetDate(double days) { storage_ = DateTime{days}; }
    void SetNull() { storage_ = std::monostate{}; }

private:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob>;
    explicit Value(Storage s) : storage_(std::move(s)) {}
    Storage storage_;
};

// Shortest decimal text that reads back as the same double ("0.5", "12", "1e+20").
std::string NumberToText(double v);

// Date-time as "dd/mm/yyyy", with " hh:nn:ss" when it has a time of day.
std::string DateTimeToText(double days);

// Days in a month (1-12) of a proleptic Gregorian year.
int DaysInMonth(int year, int month);

// Days since 1899-12-30 of a calendar date and time; throws DataError on an
// impossible date.
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

// The local wall clock to the second, in days since 1899-12-30.
double LocalNow();

struct CivilDateTime {
    int year, month, day, hour, minute, second, millisecond;
};
// Raises DataError for a day count no calendar holds (not finite, or beyond
// a hundred billion days).
CivilDateTime DecodeDateTime(double days);

}  // namespace data
