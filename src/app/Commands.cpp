#include "Commands.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "Arguments.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseCheck.h"
#include "DatabaseCreation.h"
#include "DatabaseInstallation.h"
#include "ErpEngine.h"
#include "ModuleSession.h"
#include "ServerSchema.h"
#include "Settings.h"
#include "SqlRunner.h"
#include "SqlScript.h"
#include "TemporaryFiles.h"

namespace app {

int CreateDatabaseCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream&) {
    std::vector<std::string> args = arguments;
    InstallationOptions options;
    if (const auto config = TakeOption(args, "--config")) options.settingsFile = *config;
    const auto scale = TakeOption(args, "--escala");
    options.demo = TakeFlag(args, "--demo");
    options.replace = TakeFlag(args, "--substituir");
    const bool functionsOnly = TakeFlag(args, "--atualizar-funcoes");
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe um arquivo de banco (BANCO)");
    const data::DatabaseText database = DatabaseArgument(args[0]);
    if (functionsOnly) {
        if (!database.IsPostgresServer())
            throw UsageError(
                "--atualizar-funcoes vale só num servidor PostgreSQL dado por URI postgresql:// ou "
                "parâmetros do libpq (o banco embutido não as tem; por ODBC não se instalam)");
        if (options.demo || options.replace || options.settingsFile || scale)
            throw UsageError("--atualizar-funcoes não se combina com --demo, --escala, --substituir nem --config");
        out << "Funções do motor Oracle atualizadas: " << UpdateServerFunctions(database) << '\n';
        return 0;
    }
    if (scale) {
        if (!options.demo) throw UsageError("--escala só vale com --demo");
        options.escala = IntegerInRange(*scale, "--escala", 1, erp::kMaxDemoScale);
    }

    // TERM or INT leaves no hidden copy of the settings (passwords) nor a work folder behind.
    generation::RemoveTemporaryFilesOnSignal();
    const Installation result = InstallDatabase(database, options);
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
    // A postgresql:// URI or libpq keywords name a server, "odbc:" a data source; anything else the embedded file.
    const data::DatabaseText database = DatabaseArgument(args[0]);

    const auto settingsFile = session::Settings::Locate(
        config ? std::optional<std::filesystem::path>(*config) : std::nullopt, database, ProgramFolder());
    const session::Settings settings = settingsFile ? session::Settings::Load(*settingsFile) : session::Settings();

    data::Connection connection(erp::CreateErpEngine(), "sql");
    connection.SetDatabase(database);
    if (database.IsPostgresServer()) {
        // The user is the database text's; the settings' password goes only to
        // the administrator on the server it was made for, else libpq's own
        // sources answer (password file, service file; trust, peer).
        settings.ChooseServerPassword(connection.Params(), erp::kServerAdminRole);
    } else if (database.IsOdbcSource()) {
        // The user and password are the data source's own (its UID, odbc.ini,
        // PostgreSQL's driver reads libpq's password file too): the settings'
        // password goes to no user the text names.
    } else {
        connection.SetUserName(erp::kAdminUser);
        connection.SetPassword(
            settings.Require(session::Settings::kSecretsSection, session::Settings::kDefaultPassword));
    }

    // Read first, so that a locked or foreign file is reported as such, after one wait.
    if (database.IsFile()) erp::CheckErpDatabase(database.Text());
    OpenDatabase(connection, database);
    if (args.size() > 1) {
        std::size_t argument = 1;
        return RunStatements(
            connection,
            [&]() -> std::optional<std::string> {
                if (argument == args.size()) return std::nullopt;
                return StatementFromArgument(args[argument++]);
            },
            out, err);
    }
    // The script runs as it streams in: only the statement at hand is held.
    ScriptReader script(in);
    return RunStatements(
        connection,
        [&] {
            try {
                return script.Next();
            } catch (const data::DataError& error) {
                throw CommandError(std::string("Script da entrada padrão recusado: ") + error.what());
            }
        },
        out, err);
}

}  // namespace app
