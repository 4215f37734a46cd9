/*
 * Converts between the driver's data::Value and the C buffers of an ODBC application, in both
 * directions. Parameters come in through ValueOfBuffer and column values go out through PutValue,
 * while TextOfWide and PutWide do the same for plain UTF-16 text. No function keeps state between
 * calls, so reading a long value in pieces depends on the caller passing the next offset. For a
 * value that is not null, a C type outside the listed cases throws std::invalid_argument.
 */
#include "TestDriverValues.h"

#include <cstring>
#include <stdexcept>

#include "OdbcText.h"
#include "OdbcValues.h"

namespace oracletestdriver {

namespace {

// Binary data has no terminator, so the 0 lets PutValue use the whole buffer for it.
std::size_t TerminatorOf(SQLSMALLINT cType) {
    if (cType == SQL_C_WCHAR) return sizeof(SQLWCHAR);
    if (cType == SQL_C_CHAR) return 1;
    return 0;
}

// A value as the bytes of a variable-length C type.
std::string BytesOf(const data::Value& value, SQLSMALLINT cType) {
    std::string text;
    switch (value.Kind()) {
        case data::ValueKind::Integer: text = std::to_string(value.AsInteger()); break;
        case data::ValueKind::Number: text = data::NumberToText(value.AsNumber()); break;
        case data::ValueKind::Blob: {
            const auto& bytes = value.AsBlob().bytes;
            text.assign(bytes.begin(), bytes.end());
            break;
        }
        default: text = value.AsText(); break;
    }
    if (cType != SQL_C_WCHAR) return text;
    const data::OdbcWideText wide = data::WideOf(text);
    // The size is passed because UTF-16 holds zero bytes inside ordinary text: "Zé" is 3 bytes in
    // UTF-8 and becomes 2 units, 4 bytes.
    return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(SQLWCHAR));
}

}  // namespace

std::string TextOfWide(const SQLWCHAR* text, SQLINTEGER units) {
    if (!text) return {};
    std::size_t count = 0;
    if (units == SQL_NTS)
        while (text[count]) ++count;
    else
        count = static_cast<std::size_t>(units);
    return data::Utf8Of(text, count);
}

bool PutWide(const std::string& text, SQLPOINTER buffer, SQLLEN bufferBytes, SQLLEN* lengthBytes) {
    const data::OdbcWideText wide = data::WideOf(text);
    const auto whole = static_cast<SQLLEN>(wide.size() * sizeof(SQLWCHAR));
    if (lengthBytes) *lengthBytes = whole;
    // With no space for even the terminator nothing is written, and the text counts as cut unless
    // it is empty. This check also keeps the subtraction for room from going below zero.
    if (!buffer || bufferBytes < static_cast<SQLLEN>(sizeof(SQLWCHAR))) return whole > 0;
    // 10 bytes are 5 units, 4 for text and 1 for the NUL; an odd last byte stays unused.
    const std::size_t room = static_cast<std::size_t>(bufferBytes) / sizeof(SQLWCHAR) - 1;
    const std::size_t units = std::min(room, wide.size());
    auto* out = static_cast<SQLWCHAR*>(buffer);
    std::memcpy(out, wide.data(), units * sizeof(SQLWCHAR));
    out[units] = 0;
    return units < wide.size();
}

data::Value ValueOfBuffer(SQLSMALLINT cType, SQLSMALLINT sqlType, const void* buffer, SQLLEN length) {
    if (length == SQL_NULL_DATA || !buffer) return data::Value::Null();
    switch (cType) {
        case SQL_C_SBIGINT: {
            SQLBIGINT v = 0;
            // Copied rather than cast, since the application's buffer need not be aligned for the
            // type; length plays no part for the fixed-size types.
            std::memcpy(&v, buffer, sizeof v);
            return data::Value::Integer(v);
        }
        case SQL_C_SLONG:
        case SQL_C_LONG: {
            SQLINTEGER v = 0;
            std::memcpy(&v, buffer, sizeof v);
            return data::Value::Integer(v);
        }
        case SQL_C_DOUBLE: {
            double v = 0;
            std::memcpy(&v, buffer, sizeof v);
            return data::Value::Number(v);
        }
        case SQL_C_TYPE_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT t{};
            std::memcpy(&t, buffer, sizeof t);
            return data::Value::Date(data::DaysOfTimestamp(t));
        }
        case SQL_C_BINARY: {
            const auto* bytes = static_cast<const unsigned char*>(buffer);
            return data::Value::Bytes(data::Blob{std::vector<unsigned char>(bytes, bytes + length)});
        }
        case SQL_C_WCHAR:
            return data::Value::Text(
                TextOfWide(static_cast<const SQLWCHAR*>(buffer),
                           length == SQL_NTS ? SQL_NTS : static_cast<SQLINTEGER>(length / sizeof(SQLWCHAR))));
        case SQL_C_CHAR: {
            const auto* chars = static_cast<const char*>(buffer);
            std::string text =
                length == SQL_NTS ? std::string(chars) : std::string(chars, static_cast<std::size_t>(length));
            // A decimal parameter sent as narrow characters becomes a number here, while the same
            // text bound to another SQL type stays text.
            if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC) {
                data::Value number;
                data::ReadNumberText(text, number);
                return number;
            }
            return data::Value::Text(std::move(text));
        }
        default: throw std::invalid_argument("tipo C de parâmetro não suportado: " + std::to_string(cType));
    }
}

SQLRETURN PutValue(const data::Value& value, SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN length, SQLLEN* indicator,
                   std::size_t offset, std::size_t& written) {
    // Stays 0 for null and for the fixed-size types, which are written whole and ignore offset and
    // length.
    written = 0;
    if (value.IsNull()) {
        if (indicator) *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    switch (cType) {
        case SQL_C_SBIGINT: {
            // A value of another kind goes through double and loses its fraction: 12.9 gives 12.
            const SQLBIGINT v =
                value.Kind() == data::ValueKind::Integer ? value.AsInteger() : static_cast<SQLBIGINT>(value.AsNumber());
            std::memcpy(buffer, &v, sizeof v);
            if (indicator) *indicator = sizeof v;
            return SQL_SUCCESS;
        }
        case SQL_C_DOUBLE: {
            const double v = value.AsNumber();
            std::memcpy(buffer, &v, sizeof v);
            if (indicator) *indicator = sizeof v;
            return SQL_SUCCESS;
        }
        case SQL_C_TYPE_TIMESTAMP: {
            if (value.Kind() != data::ValueKind::DateTime)
                throw std::invalid_argument("valor '" + value.AsText() + "' não é data");
            const SQL_TIMESTAMP_STRUCT t = data::TimestampOfDays(value.AsDateTime());
            std::memcpy(buffer, &t, sizeof t);
            if (indicator) *indicator = sizeof t;
            return SQL_SUCCESS;
        }
        case SQL_C_CHAR:
        case SQL_C_WCHAR:
        case SQL_C_BINARY: {
            const std::string bytes = BytesOf(value, cType);
            // Ten bytes read as SQL_C_CHAR into a 5-byte buffer take three calls: offset 0 copies
            // 4, offset 4 copies 4, offset 8 copies 2 and returns SQL_SUCCESS.
            const std::size_t rest = bytes.size() > offset ? bytes.size() - offset : 0;
            const std::size_t terminator = TerminatorOf(cType);
            const std::size_t room =
                static_cast<std::size_t>(length) > terminator ? static_cast<std::size_t>(length) - terminator : 0;
            std::size_t copied = std::min(rest, room);
            // A 7-byte buffer has room for 5 bytes beside the terminator, cut to 4 so that the
            // next offset starts on a whole unit.
            if (cType == SQL_C_WCHAR) copied -= copied % sizeof(SQLWCHAR);
            if (buffer) {
                std::memcpy(buffer, bytes.data() + offset, copied);
                if (terminator && static_cast<std::size_t>(length) >= terminator)
                    std::memset(static_cast<char*>(buffer) + copied, 0, terminator);
            }
            // What was left before this call, without the terminator: 10, 6 and 2 for the ten
            // bytes above.
            if (indicator) *indicator = static_cast<SQLLEN>(rest);
            written = copied;
            return copied < rest ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
        }
        default: throw std::invalid_argument("tipo C de coluna não suportado: " + std::to_string(cType));
    }
}

}  // namespace oracletestdriver
