// What INSERT and UPDATE store: each value as its column's type.
#include <string>

#include "FunctionArguments.h"
#include "FunctionImplementations.h"
#include "OracleError.h"
#include "Utf8.h"

namespace engine {

namespace {

std::string ColumnNameArg(sqlite3_value* v) { return TextArg(v).value_or(""); }

}  // namespace

// ORA_STORE_NUMBER(value, precision, scale, column): the value rounded to the
// column's scale; more digits before the point than NUMBER(p,s) allows is
// ORA-01438. Without a precision any NUMBER fits.
void StoreNumberFn(sqlite3_context* c, int, Args v) {
    const auto number = NumberArg(v[0]);
    if (!number) return sqlite3_result_null(c);
    if (sqlite3_value_type(v[1]) == SQLITE_NULL) return ResultNumber(c, *number);
    const auto precision = sqlite3_value_int64(v[1]);
    const auto scale = sqlite3_value_int64(v[2]);
    const Decimal rounded = Round(*number, static_cast<int>(scale));
    if (!rounded.IsZero() && rounded.LeadingExponent() >= precision - scale)
        ThrowOracle(1438, "value larger than specified precision allowed for this column: " + ColumnNameArg(v[3]));
    ResultNumber(c, rounded);
}

// ORA_STORE_TEXT(value, length, inCharacters, column): ORA-12899 when the
// text is longer than the column, in bytes or in characters.
void StoreTextFn(sqlite3_context* c, int, Args v) {
    const auto text = TextArg(v[0]);
    if (!text) return sqlite3_result_null(c);
    const auto maximum = sqlite3_value_int64(v[1]);
    const auto actual = static_cast<std::int64_t>(sqlite3_value_int(v[2]) ? CharCount(*text) : text->size());
    if (actual > maximum)
        ThrowOracle(12899, "value too large for column " + ColumnNameArg(v[3]) + " (actual: " + std::to_string(actual) +
                               ", maximum: " + std::to_string(maximum) + ")");
    ResultText(c, *text);
}

// ORA_STORE_DATE(value): text read in the session's date format; a DATE as it is.
void StoreDateFn(sqlite3_context* c, int, Args v) {
    const auto days = DateArg(v[0]);
    if (!days) return sqlite3_result_null(c);
    sqlite3_result_double(c, *days);
}

}  // namespace engine
