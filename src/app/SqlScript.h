#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Splits a script into statements with the project's SQL lexer, in one pass:
// a statement ends at a ";" (not part of it) or at a line holding only "/";
// a PL/SQL block (BEGIN or DECLARE ...) ends only at the "/" line. A ";" or
// "/" inside a literal, a quoted name or a comment never ends anything; the
// comments before a statement are left out. Text left at the end is a last
// statement. A UTF-8 byte-order mark at the start is skipped. Throws
// DataError naming the line and column of text the lexer refuses (an
// unterminated literal or comment).
std::vector<std::string> SplitScript(const std::string& script);

// One statement given whole (a command-line argument): a trailing ";" is
// dropped unless the statement is a PL/SQL block.
std::string StatementFromArgument(const std::string& argument);

}  // namespace app
