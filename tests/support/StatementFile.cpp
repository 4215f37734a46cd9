#include "StatementFile.h"

#include "ModuleStatementFiles.h"

#include <fstream>
#include <sstream>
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

std::vector<std::string> ModuleStatements() {
    std::vector<std::string> statements;
    for (const char* path : kModuleStatementFiles) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(std::string("arquivo de comando SQL não encontrado: ") + path);
        std::ostringstream text;
        text << in.rdbuf();
        statements.push_back(text.str());
    }
    for (auto& sql : ReadStatementFile(MODULE_STATEMENT_CORPUS)) statements.push_back(std::move(sql));
    return statements;
}

}  // namespace testsupport
