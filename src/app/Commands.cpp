#include "Commands.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>

#include "Connection.h"
#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "Settings.h"
#include "SqlRunner.h"
#include "SqlScript.h"

namespace app {

namespace {

// Options of the form "--name VALUE" taken out of `args`; the rest stay.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) throw UsageError(name + " requer um valor");
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        return value;
    }
    return std::nullopt;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void RefuseUnknownOptions(const std::vector<std::string>& args) {
    for (const auto& arg : args)
        if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') throw UsageError("opção desconhecida: " + arg);
}

int PositiveInteger(const std::string& text, const std::string& option) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 1) throw UsageError(option + " espera um inteiro positivo, não '" + text + "'");
    return value;
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

int CreateDatabaseCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream&) {
    std::vector<std::string> args = arguments;
    erp::CreationOptions options;
    if (const auto config = TakeOption(args, "--config")) options.settingsFile = *config;
    if (const auto scale = TakeOption(args, "--escala")) options.escala = PositiveInteger(*scale, "--escala");
    options.demo = TakeFlag(args, "--demo");
    options.replace = TakeFlag(args, "--substituir");
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe um arquivo de banco (BANCO)");

    const erp::CreationResult result = erp::CreateDatabase(args[0], options);
    out << "Banco criado: " << result.database.string() << '\n'
        << "Configuração (senhas do papel KORAX_USER e do usuário " << erp::kAdminUser
        << "): " << result.settingsFile.string() << '\n';
    if (result.demo)
        out << "Dados de demonstração: " << result.demo->notasFiscais << " notas fiscais, " << result.demo->itensNota
            << " itens, " << result.demo->devolucoes << " devoluções, " << result.demo->movimentosEstoque
            << " movimentos de estoque\n";
    return 0;
}

int SqlCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = arguments;
    const auto config = TakeOption(args, "--config");
    RefuseUnknownOptions(args);
    if (args.empty()) throw UsageError("informe o arquivo de banco (BANCO)");
    const std::filesystem::path database = args[0];

    const auto settingsFile = data::Settings::Locate(
        config ? std::optional<std::filesystem::path>(*config) : std::nullopt, database, ProgramFolder());
    const data::Settings settings = settingsFile ? data::Settings::Load(*settingsFile) : data::Settings();

    data::Connection connection(erp::CreateErpEngine(), "sql");
    connection.SetDatabase(database.string());
    connection.SetUserName(erp::kAdminUser);
    connection.SetPassword(settings.Require(data::Settings::kSecretsSection, data::Settings::kDefaultPassword));

    std::vector<std::string> statements;
    if (args.size() > 1) {
        for (std::size_t i = 1; i < args.size(); ++i) statements.push_back(StatementFromArgument(args[i]));
    } else {
        statements = SplitScript(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    connection.Open();
    return RunStatements(connection, statements, out, err);
}

}  // namespace app
