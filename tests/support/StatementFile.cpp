#include "StatementFile.h"

#include <fstream>
#include <stdexcept>

namespace testsupport {

std::vector<std::string> ReadStatementFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("arquivo de comandos não encontrado: " + path);
    std::vector<std::string> statements;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line == "/") {
            statements.push_back(current);
            current.clear();
        } else if (!line.starts_with("--") || !current.empty()) {
            current += line + "\n";
        }
    }
    return statements;
}

}  // namespace testsupport
