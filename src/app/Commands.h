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

// The database named cannot be reached as given (an ODBC data source or
// driver that does not answer, a refused logon, a product the module does
// not run): the program prints the message and exits 2, as for a wrong
// argument, without the usage text.
class DatabaseUnreachable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sub-command refused or failed: the program prints the message and exits 1.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int CreateDatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// gerar BANCO --de AAAA-MM-DD --ate AAAA-MM-DD [--integracao N] [--resumo] [--totais ARQUIVO.csv]
// [--config ARQUIVO]: the unattended generation run, each integration's control totals after its
// files (and in ARQUIVO.csv). 0 when every integration succeeded, 1 when any failed.
int GenerateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// demo [PASTA] [--substituir]: the demo database in PASTA and the files of its integrations.
int DemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// console BANCO [--empresa N] [--nao-modal] [--config ARQUIVO]: loads the module
// library and opens the integration console through its entry points, as the
// ERP does. 0 once the user has closed the console; a refusal of the module is
// a CommandError with the module's text.
// historico BANCO [--integracao N] [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--faltando] [--config ARQUIVO]:
// the runs recorded on those days as a table; with --faltando, the days of the period (by default the
// 30 days up to yesterday) that no successful run of each active integration covered. 0, or 1 when a
// day is missing; 2 for bad arguments, an unknown integration or a database that cannot be read.
int HistoryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int ConsoleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SqlCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// verificar ARQUIVO... [--max-falhas N]: checks exchange files against their
// layouts, each file's kind known from its name; one line per fault. 0 when
// every file passed, 1 when any has a fault, 2 when a file could not be read
// or its name is of no known kind (the other files are checked all the same).
int VerifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// ddl oracle|postgresql: prints the module's own tables, keys, indexes,
// sequences and grants as a script for that database (DdlScript.h). 0; a
// missing or unknown database is a UsageError.
int DdlCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// diagnostico BANCO [--config ARQUIVO]: checks through the module's connection
// every ERP object the module relies on, the module's own tables and
// sequences, the rights it needs and the database clock; one line per check.
// 0 when all hold, 1 otherwise, 2 for a database that cannot be opened.
int DiagnosticCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
