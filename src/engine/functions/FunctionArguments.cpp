#include "FunctionArguments.h"

#include "DateRange.h"
#include "OracleError.h"
#include "OracleFormat.h"

namespace engine {

std::optional<Decimal> NumberArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: return Decimal::FromInteger(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return Decimal::FromDouble(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const std::string text(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                   static_cast<std::size_t>(sqlite3_value_bytes(v)));
            if (text.empty()) return std::nullopt;
            auto d = Decimal::FromText(text);
            if (!d) ThrowOracle(1722, "invalid number: '" + text + "'");
            return d;
        }
        default: ThrowOracle(932, "inconsistent datatypes: expected NUMBER got BLOB");
    }
}

std::optional<double> DateArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return CheckedDate(sqlite3_value_double(v));
        case SQLITE_TEXT:
            if (sqlite3_value_bytes(v) == 0) return std::nullopt;
            return ParseDate(reinterpret_cast<const char*>(sqlite3_value_text(v)), kDefaultDateFormat);
        default: ThrowOracle(932, "inconsistent datatypes: expected DATE got BLOB");
    }
}

std::optional<std::int64_t> IntegerArg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_value_int64(v);
    const auto d = NumberArg(v);
    if (!d) return std::nullopt;
    const auto i = Truncate(*d, 0).ToInteger();
    if (!i) ThrowOracle(1426, "numeric overflow");
    return i;
}

std::optional<std::string> TextArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return Decimal::FromDouble(sqlite3_value_double(v)).ToText();
        case SQLITE_TEXT: {
            const int bytes = sqlite3_value_bytes(v);
            if (bytes == 0) return std::nullopt;
            return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), static_cast<std::size_t>(bytes));
        }
        default: ThrowOracle(932, "inconsistent datatypes: expected CHAR got BLOB");
    }
}

// Results cross SQLite as an integer or a double. A decimal that a double
// cannot hold (1/3, a product of more than 17 digits) keeps only the 16-17
// significant digits of the double from here on, where Oracle keeps up to 40:
// 1/3 || '' gives .3333333333333333 here. Decimals of up to 15 digits, such as
// every NUMBER(p,s) amount of the ERP and the exact results of + - * on them,
// come back exactly (trunc(0.29 * 100) is 29).
// Every result is fitted to NUMBER first: past its range is ORA-01426.
void ResultNumber(sqlite3_context* c, const Decimal& d) {
    const Decimal fitted = FitToNumber(d);
    if (const auto i = fitted.ToInteger())
        sqlite3_result_int64(c, *i);
    else
        sqlite3_result_double(c, fitted.ToDouble());
}

void ResultText(sqlite3_context* c, const std::string& s) {
    if (s.empty())
        sqlite3_result_null(c);
    else
        sqlite3_result_text64(c, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void CheckTextLength(std::size_t bytes) {
    if (bytes > kMaxTextBytes)
        ThrowOracle(1489,
                    "result of string concatenation is too long: passa de " + std::to_string(kMaxTextBytes) + " bytes");
}

}  // namespace engine
