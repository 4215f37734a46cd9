#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The statements of a file where each ends at a line holding only "/";
// comment lines ("--") before a statement are left out.
std::vector<std::string> ReadStatementFile(const std::string& path);

}  // namespace testsupport
