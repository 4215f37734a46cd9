#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

namespace data {

// Text crosses the ODBC boundary in the wide (UTF-16) calls: the narrow
// calls would leave it to the driver manager and the driver to convert by
// the process's locale, which may not be UTF-8.
using OdbcWideText = std::basic_string<SQLWCHAR>;

// UTF-8 as UTF-16; raises DataError naming the text when it is not UTF-8.
OdbcWideText WideOf(std::string_view utf8);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8Of(const SQLWCHAR* text, std::size_t units);
inline std::string Utf8Of(const OdbcWideText& text) { return Utf8Of(text.data(), text.size()); }

}  // namespace data
