#pragma once

#include "FunctionArguments.h"

// The engine's SQLite functions, each keeping Oracle's rules. The function
// table (FunctionTable.cpp) names them, gives their arities and registers
// them; nothing else calls them.
namespace engine {

// NumberFunctions.cpp: operators and NUMBER functions.
void AddFn(sqlite3_context* c, int n, Args v);
void SubtractFn(sqlite3_context* c, int n, Args v);
void MultiplyFn(sqlite3_context* c, int n, Args v);
void DivideFn(sqlite3_context* c, int n, Args v);
void NegateFn(sqlite3_context* c, int n, Args v);
void AbsFn(sqlite3_context* c, int n, Args v);
void ModFn(sqlite3_context* c, int n, Args v);
void FloorFn(sqlite3_context* c, int n, Args v);
void CeilFn(sqlite3_context* c, int n, Args v);
void RoundFn(sqlite3_context* c, int n, Args v);
void TruncFn(sqlite3_context* c, int n, Args v);
void ToNumberFn(sqlite3_context* c, int n, Args v);

// TextFunctions.cpp.
void ConcatFn(sqlite3_context* c, int n, Args v);
void SubstrFn(sqlite3_context* c, int n, Args v);
void LpadFn(sqlite3_context* c, int n, Args v);
void RpadFn(sqlite3_context* c, int n, Args v);
void ReplaceFn(sqlite3_context* c, int n, Args v);
void TrimFn(sqlite3_context* c, int n, Args v);
void LtrimFn(sqlite3_context* c, int n, Args v);
void RtrimFn(sqlite3_context* c, int n, Args v);
void UpperFn(sqlite3_context* c, int n, Args v);
void LowerFn(sqlite3_context* c, int n, Args v);
void LengthFn(sqlite3_context* c, int n, Args v);
void ChrFn(sqlite3_context* c, int n, Args v);
void ToCharFn(sqlite3_context* c, int n, Args v);

// DateFunctions.cpp. ROUND and TRUNC take a date form: a second argument
// that is text but no number is a date format.
bool DateFormArgs(int n, Args v);
void DateUnitResult(sqlite3_context* c, Args v, bool round);
void ToDateFn(sqlite3_context* c, int n, Args v);
void AddMonthsFn(sqlite3_context* c, int n, Args v);
void LastDayFn(sqlite3_context* c, int n, Args v);
void SysdateFn(sqlite3_context* c, int n, Args v);

// SequenceFunctions.cpp.
void NextvalFn(sqlite3_context* c, int n, Args v);
void CurrvalFn(sqlite3_context* c, int n, Args v);

// StoreFunctions.cpp: the values INSERT and UPDATE store.
void StoreNumberFn(sqlite3_context* c, int n, Args v);
void StoreTextFn(sqlite3_context* c, int n, Args v);
void StoreDateFn(sqlite3_context* c, int n, Args v);

// AggregateFunctions.cpp.
void SumStep(sqlite3_context* c, int n, Args v);
void SumInverse(sqlite3_context* c, int n, Args v);
void SumResult(sqlite3_context* c);
void AvgResult(sqlite3_context* c);
void SingleRowFn(sqlite3_context* c, int n, Args v);

}  // namespace engine
