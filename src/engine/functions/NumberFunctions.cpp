// NUMBER arithmetic and functions in exact decimal, as Oracle computes them.
#include <algorithm>

#include "FunctionArguments.h"
#include "FunctionImplementations.h"
#include "OracleError.h"

namespace engine {

namespace {

// Shared path for the two-argument operators: both arguments are read as exact decimals and a NULL
// on either side gives NULL. AddFn, SubtractFn and MultiplyFn come here when their integer
// shortcut does not apply.
template <Decimal (*Op)(const Decimal&, const Decimal&)>
void DecimalOp(sqlite3_context* c, Args v) {
    const auto a = NumberArg(v[0]);
    const auto b = NumberArg(v[1]);
    if (!a || !b) return sqlite3_result_null(c);
    ResultNumber(c, Op(*a, *b));
}

// Reads the optional second argument of ROUND and TRUNC. A missing argument means 0 places, while
// a NULL one sets isNull so that the caller returns NULL. The clamp to -60..60 comes before the
// cast, so a huge value cannot wrap when narrowed to int.
int PlacesArg(int n, Args v, bool& isNull) {
    isNull = false;
    if (n < 2) return 0;
    const auto places = IntegerArg(v[1]);
    if (!places) {
        isNull = true;
        return 0;
    }
    return static_cast<int>(std::max<std::int64_t>(-60, std::min<std::int64_t>(60, *places)));
}

}  // namespace

// Two SQLite integers are added natively; anything else goes through Decimal. The builtin returns
// true on overflow, so 9223372036854775807 + 1 also falls through and is computed exactly instead
// of wrapping.
void AddFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        long long r;
        if (!__builtin_add_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &r))
            return sqlite3_result_int64(c, r);
    }
    DecimalOp<Add>(c, v);
}

void SubtractFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        long long r;
        if (!__builtin_sub_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &r))
            return sqlite3_result_int64(c, r);
    }
    DecimalOp<Subtract>(c, v);
}

void MultiplyFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER && sqlite3_value_type(v[1]) == SQLITE_INTEGER) {
        long long r;
        if (!__builtin_mul_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &r))
            return sqlite3_result_int64(c, r);
    }
    DecimalOp<Multiply>(c, v);
}

// There is no integer shortcut here, because 7 / 2 must give 3.5 and native division would drop
// the fraction. NULL is tested before zero, so NULL / 0 is NULL and not an error.
void DivideFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    const auto b = NumberArg(v[1]);
    if (!a || !b) return sqlite3_result_null(c);
    if (b->IsZero()) ThrowOracle(1476, "divisor is equal to zero");
    ResultNumber(c, Divide(*a, *b));
}

void NegateFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, Negate(*a));
}

void AbsFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, a->IsNegative() ? Negate(*a) : *a);
}

// The quotient is truncated toward zero, so the result takes the sign of the dividend: for -7 and
// 3 it is -2, and -7 - (3 * -2) = -1. A zero divisor returns the dividend, which also keeps Divide
// from receiving zero.
void ModFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    const auto b = NumberArg(v[1]);
    if (!a || !b) return sqlite3_result_null(c);
    if (b->IsZero()) return ResultNumber(c, *a);
    ResultNumber(c, Subtract(*a, Multiply(*b, Truncate(Divide(*a, *b), 0))));
}

void FloorFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, Floor(*a));
}

void CeilFn(sqlite3_context* c, int, Args v) {
    const auto a = NumberArg(v[0]);
    if (!a) return sqlite3_result_null(c);
    ResultNumber(c, Ceil(*a));
}

// ROUND(number[, places]) and ROUND(date[, 'format']).
void RoundFn(sqlite3_context* c, int n, Args v) {
    // The date form must be ruled out first, since its second argument is a format text and not a
    // number of places.
    if (DateFormArgs(n, v)) return DateUnitResult(c, v, true);
    const auto a = NumberArg(v[0]);
    bool isNull;
    const int places = PlacesArg(n, v, isNull);
    if (!a || isNull) return sqlite3_result_null(c);
    ResultNumber(c, Round(*a, places));
}

// TRUNC(number[, places]) and TRUNC(date[, 'format']).
void TruncFn(sqlite3_context* c, int n, Args v) {
    if (DateFormArgs(n, v)) return DateUnitResult(c, v, false);
    const auto a = NumberArg(v[0]);
    bool isNull;
    const int places = PlacesArg(n, v, isNull);
    if (!a || isNull) return sqlite3_result_null(c);
    ResultNumber(c, Truncate(*a, places));
}

void ToNumberFn(sqlite3_context* c, int, Args v) {
    const auto number = NumberArg(v[0]);
    if (!number) return sqlite3_result_null(c);
    ResultNumber(c, *number);
}

}  // namespace engine
