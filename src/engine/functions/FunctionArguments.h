#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "Decimal.h"

// Reading the arguments of the engine's SQLite functions and giving their
// results, with Oracle's rules: '' is NULL (in and out), numbers are exact
// decimals fitted to NUMBER, dates lie inside Oracle's range.
namespace engine {

using Args = sqlite3_value**;

// NULL for NULL and ''; ORA-01722 for text that is no number.
std::optional<Decimal> NumberArg(sqlite3_value* v);
// Days since 1899-12-30; text is read in the session's date format.
std::optional<double> DateArg(sqlite3_value* v);
// A whole number (truncated); ORA-01426 past 64 bits.
std::optional<std::int64_t> IntegerArg(sqlite3_value* v);
// Numbers become text as Oracle writes them.
std::optional<std::string> TextArg(sqlite3_value* v);

// Results cross SQLite as an integer or a double. A decimal that a double
// cannot hold (1/3, a product of more than 17 digits) keeps only the 16-17
// significant digits of the double from here on, where Oracle keeps up to 40:
// 1/3 || '' gives .3333333333333333 here. Decimals of up to 15 digits, such as
// every NUMBER(p,s) amount of the ERP and the exact results of + - * on them,
// come back exactly (trunc(0.29 * 100) is 29). Past NUMBER's range is ORA-01426.
void ResultNumber(sqlite3_context* c, const Decimal& d);
// '' is NULL.
void ResultText(sqlite3_context* c, const std::string& s);

// The longest text the engine's functions build, in bytes: Oracle's VARCHAR2
// in SQL (with extended strings, as LPAD's cap).
inline constexpr std::size_t kMaxTextBytes = 32767;
// Raises ORA-01489 when a text of `bytes` would pass that limit, so that a
// function refuses a result as it would grow past it, not after building it.
void CheckTextLength(std::size_t bytes);

// Runs an implementation, turning its exception into the SQLite error that
// the statement then raises: nothing is thrown through SQLite's C code.
template <void (*F)(sqlite3_context*, int, Args)>
void Guarded(sqlite3_context* c, int n, Args v) {
    try {
        F(c, n, v);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

// The same for the result of an aggregate.
template <void (*F)(sqlite3_context*)>
void GuardedResult(sqlite3_context* c) {
    try {
        F(c);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

}  // namespace engine
