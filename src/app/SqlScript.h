#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Splits a script into statements: a statement ends at a ";" at the end of a
// line (the ";" is not part of it); a PL/SQL block (BEGIN or DECLARE ...)
// ends at a line holding only "/". Text left at the end is a last statement.
std::vector<std::string> SplitScript(const std::string& script);

// One statement given whole (a command-line argument): a trailing ";" is
// dropped unless the statement is a PL/SQL block.
std::string StatementFromArgument(const std::string& argument);

}  // namespace app
