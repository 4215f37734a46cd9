#include "SqliteValues.h"

namespace data {

void ReadSqliteColumn(sqlite3_stmt* stmt, int index, bool isDate, bool emptyTextIsNull, Value& into) {
    switch (sqlite3_column_type(stmt, index)) {
        case SQLITE_NULL: into.SetNull(); break;
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, index);
            if (isDate)
                into = Value::Date(static_cast<double>(v));
            else
                into.SetInteger(v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, index);
            if (isDate)
                into = Value::Date(v);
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
