#pragma once

#include <sqlite3.h>

#include <vector>

#include "Value.h"

namespace data {

// How values cross into and out of SQLite, for the engines built on it.
// `emptyTextIsNull`: Oracle's rule that '' is NULL, both ways.

// Reads column `index` (from 0) of the current row; numbers of a DATE column
// become date-times. Inline: it runs for every value of every row read.
inline void ReadSqliteColumn(sqlite3_stmt* stmt, int index, bool isDate, bool emptyTextIsNull, Value& into) {
    switch (sqlite3_column_type(stmt, index)) {
        case SQLITE_NULL: into.SetNull(); break;
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, index);
            if (isDate)
                into.SetDate(static_cast<double>(v));
            else
                into.SetInteger(v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, index);
            if (isDate)
                into.SetDate(v);
            else
                into.SetNumber(v);
            break;
        }
        case SQLITE_TEXT: {
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, index));
            if (size == 0 && emptyTextIsNull) {
                into.SetNull();
                break;
            }
            into.MutableText().assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, index)), size);
            break;
        }
        default: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, index));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, index));
            into = Value::Bytes(Blob{std::vector<unsigned char>(bytes, bytes + size)});
            break;
        }
    }
}

// Binds parameter `number` (from 1); returns SQLite's result code.
int BindSqliteValue(sqlite3_stmt* stmt, int number, const Value& value, bool emptyTextIsNull);

}  // namespace data
