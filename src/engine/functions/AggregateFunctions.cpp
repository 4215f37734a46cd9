// Functions over rows: exact decimal SUM and AVG (usable as window
// functions), and the row count check of scalar sub-queries.
#include <cstring>

#include "FunctionArguments.h"
#include "FunctionImplementations.h"
#include "OracleError.h"

namespace engine {

namespace {

struct DecimalSum {
    Decimal sum;
    std::int64_t count = 0;
};

// SQLite's aggregate memory is only 8-byte aligned, so the state is copied in
// and out rather than used in place.
bool LoadSum(sqlite3_context* c, int bytes, DecimalSum& state) {
    void* memory = sqlite3_aggregate_context(c, bytes);
    if (!memory) return false;
    std::memcpy(static_cast<void*>(&state), memory, sizeof state);
    return true;
}

void StoreSum(sqlite3_context* c, const DecimalSum& state) {
    void* memory = sqlite3_aggregate_context(c, sizeof(DecimalSum));
    if (memory) std::memcpy(memory, static_cast<const void*>(&state), sizeof state);
}

void SumAdd(sqlite3_context* c, sqlite3_value* v, bool inverse) {
    try {
        const auto d = NumberArg(v);
        if (!d) return;
        DecimalSum state;
        if (!LoadSum(c, sizeof(DecimalSum), state)) return sqlite3_result_error_nomem(c);
        state.sum = inverse ? Subtract(state.sum, *d) : Add(state.sum, *d);
        state.count += inverse ? -1 : 1;
        StoreSum(c, state);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

}  // namespace

void SumStep(sqlite3_context* c, int, Args v) { SumAdd(c, v[0], false); }
void SumInverse(sqlite3_context* c, int, Args v) { SumAdd(c, v[0], true); }

void SumResult(sqlite3_context* c) {
    DecimalSum state;
    if (!LoadSum(c, 0, state) || state.count == 0) return sqlite3_result_null(c);
    ResultNumber(c, state.sum);
}

void AvgResult(sqlite3_context* c) {
    DecimalSum state;
    if (!LoadSum(c, 0, state) || state.count == 0) return sqlite3_result_null(c);
    ResultNumber(c, Divide(state.sum, Decimal::FromInteger(state.count)));
}

// ORA_SINGLE_ROW(count): true for the row count of a scalar sub-query that
// gives at most one row; Oracle refuses a second one.
void SingleRowFn(sqlite3_context* c, int, Args v) {
    if (sqlite3_value_int64(v[0]) > 1) ThrowOracle(1427, "single-row subquery returns more than one row");
    sqlite3_result_int(c, 1);
}

}  // namespace engine
