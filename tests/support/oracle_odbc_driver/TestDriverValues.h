#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>

#include "Value.h"

namespace oracletestdriver {

// The value of an application's buffer of C type `cType` (SQLBindParameter),
// `length` bytes long (SQL_NTS: up to its terminator).
data::Value ValueOfBuffer(SQLSMALLINT cType, SQLSMALLINT sqlType, const void* buffer, SQLLEN length);

// Writes `value` as C type `cType` into `buffer` (`length` bytes) from byte
// `offset` of its representation on (SQLGetData in pieces); returns
// SQL_SUCCESS_WITH_INFO when the buffer held only a part. `written` receives
// the bytes of the representation given now.
SQLRETURN PutValue(const data::Value& value, SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN length, SQLLEN* indicator,
                   std::size_t offset, std::size_t& written);

// Text of a wide (UTF-16) argument of `units` units (SQL_NTS: up to its NUL).
std::string TextOfWide(const SQLWCHAR* text, SQLINTEGER units);
// Writes `text` as UTF-16 into a buffer of `bufferBytes` bytes (cut, NUL-ended);
// `lengthBytes` (may be null) receives its whole length in bytes. Whether it was cut.
bool PutWide(const std::string& text, SQLPOINTER buffer, SQLLEN bufferBytes, SQLLEN* lengthBytes);

}  // namespace oracletestdriver
