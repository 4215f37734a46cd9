#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The name the test driver that answers as Oracle is registered under.
inline constexpr const char* kOracleTestDriverName = "Oracle de teste";

// Registers the test driver in an odbcinst.ini written to `folder`, and
// points unixODBC at it for this process (ODBCSYSINI, ODBCINSTINI): a test
// never depends on the machine's own ODBC set-up.
void RegisterOracleTestDriver(const std::filesystem::path& folder);

// A connection string that reaches the ERP database file `database` through
// the test driver, recording every statement it receives to `statementLog`
// and answering SYSDATE with `fixedClock` ("2024-07-01 09:15:00") when given.
std::string OracleTestSource(const std::filesystem::path& database, const std::filesystem::path& statementLog,
                             const std::string& fixedClock = {});

// The statement texts the driver recorded, in the order it received them.
std::vector<std::string> RecordedStatements(const std::filesystem::path& statementLog);

}  // namespace testsupport
