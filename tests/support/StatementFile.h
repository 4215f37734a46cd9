#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The statements of a file where each ends at a line holding only "/";
// comment lines ("--") before a statement are left out.
std::vector<std::string> ReadStatementFile(const std::string& path);

// Every statement the module sends: the texts of its statement files
// (src/*/sql/*.sql) and those of tests/engine/data/module_statements.sql,
// which holds the ones built elsewhere or at run time.
std::vector<std::string> ModuleStatements();

}  // namespace testsupport
