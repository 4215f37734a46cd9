#include "SqliteValues.h"

namespace data {

int BindSqliteValue(sqlite3_stmt* stmt, int number, const Value& value, bool emptyTextIsNull) {
    switch (value.Kind()) {
        case ValueKind::Null: return sqlite3_bind_null(stmt, number);
        case ValueKind::Integer: return sqlite3_bind_int64(stmt, number, value.AsInteger());
        case ValueKind::Number:
        case ValueKind::DateTime: return sqlite3_bind_double(stmt, number, value.AsNumber());
        case ValueKind::Text:
            if (value.TextRef().empty() && emptyTextIsNull) return sqlite3_bind_null(stmt, number);
            return sqlite3_bind_text64(stmt, number, value.TextRef().data(), value.TextRef().size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        case ValueKind::Blob: {
            const auto& bytes = value.AsBlob().bytes;
            return sqlite3_bind_blob64(stmt, number, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        }
    }
    return SQLITE_MISUSE;
}

}  // namespace data
