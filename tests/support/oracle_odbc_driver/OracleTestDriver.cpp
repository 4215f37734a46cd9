#include "OracleTestDriver.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

void RegisterOracleTestDriver(const std::filesystem::path& folder) {
    std::ofstream ini(folder / "odbcinst.ini");
    ini << "[" << kOracleTestDriverName << "]\n"
        << "Description=Driver de teste que responde como o Oracle\n"
        << "Driver=" << ORACLE_TEST_DRIVER << "\n";
    if (!ini.flush()) throw std::runtime_error("não foi possível escrever " + (folder / "odbcinst.ini").string());
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
}

std::string OracleTestSource(const std::filesystem::path& database, const std::filesystem::path& statementLog,
                             const std::string& fixedClock) {
    std::string text = "DRIVER={" + std::string(kOracleTestDriverName) + "};DBQ=" + database.string() +
                       ";StatementLog=" + statementLog.string();
    if (!fixedClock.empty()) text += ";FixedClock=" + fixedClock;
    return text;
}

std::vector<std::string> RecordedStatements(const std::filesystem::path& statementLog) {
    std::ifstream in(statementLog, std::ios::binary);
    const std::string all(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> statements;
    std::size_t start = 0;
    for (std::size_t end = all.find('\0'); end != std::string::npos; end = all.find('\0', start)) {
        statements.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return statements;
}

}  // namespace testsupport
