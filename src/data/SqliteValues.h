#pragma once

#include <sqlite3.h>

#include "Value.h"

namespace data {

// How values cross into and out of SQLite, for the engines built on it.
// `emptyTextIsNull`: Oracle's rule that '' is NULL, both ways.

// Reads column `index` (from 0) of the current row; numbers of a DATE column
// become date-times.
void ReadSqliteColumn(sqlite3_stmt* stmt, int index, bool isDate, bool emptyTextIsNull, Value& into);

// Binds parameter `number` (from 1); returns SQLite's result code.
int BindSqliteValue(sqlite3_stmt* stmt, int number, const Value& value, bool emptyTextIsNull);

}  // namespace data
