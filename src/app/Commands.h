#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// Wrong arguments: the program shows its usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sub-command refused or failed: the program prints the message and exits 1.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int CreateDatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// gerar BANCO --de AAAA-MM-DD --ate AAAA-MM-DD [--integracao N] [--resumo] [--config ARQUIVO]:
// the unattended generation run. 0 when every integration succeeded, 1 when any failed.
int GenerateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// demo [PASTA] [--substituir]: the demo database in PASTA and the files of its integrations.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SqlCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
