/*
 * Runs the file generation from the command line, in two forms: one over a database and a period
 * that the caller names, the other over a demonstration database that it creates first. Both read
 * their options before a session is opened, then tie a ModuleSession, a RunPrinter and the data
 * module together and call gerar_arquivos. What the run did is read back from the data module's
 * Outcomes, which give the closing text and the exit code. Bad arguments leave as UsageError, for
 * the caller to report.
 */
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "Arguments.h"
#include "Commands.h"
#include "DataError.h"
#include "DatabaseCreation.h"
#include "DatabaseInstallation.h"
#include "ErpEngine.h"
#include "FileCatalogue.h"
#include "ModuleSession.h"
#include "RunPrinter.h"
#include "SystemErrorText.h"
#include "TemporaryFiles.h"
#include "TerminalText.h"
#include "TotalsReport.h"
#include "U_IntegracaoNeoGridDataModule.h"
#include "Value.h"

namespace app {

namespace {

// True for an empty list too, so a caller that counts an empty run as a failure must test for it
// first, as GenerateCommand does.
bool AllSucceeded(const std::vector<generation::IntegrationOutcome>& outcomes) {
    return std::all_of(outcomes.begin(), outcomes.end(), [](const auto& outcome) { return outcome.Succeeded(); });
}

// isatty speaks only of the process's own descriptor, so the stream's address is compared first:
// another stream passed as err is no terminal, even when stderr is one.
bool ErrorIsTerminal(const std::ostream& err) { return &err == &std::cerr && isatty(STDERR_FILENO); }

// What a file of the run holds, from its kind in the catalogue.
std::string Contents(const generation::GeneratedFile& file) {
    const generation::FileKind* kind = generation::FindKind(file.kind);
    // A kind the catalogue does not know gets a general description instead of a null dereference.
    return kind ? kind->contents : "arquivo de intercâmbio";
}

bool IsSummary(const generation::GeneratedFile& file) {
    const generation::FileKind* kind = generation::FindKind(file.kind);
    // An unknown kind counts as no summary: DemoCommand then lists the file without printing its
    // text.
    return kind && kind->summary;
}

void PrintFile(const std::filesystem::path& file, std::ostream& out) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The UTF-8 byte order mark takes three bytes and is no part of the text to show.
        if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // getline cuts at the line feed only, so a file with CR LF line ends leaves the CR on each
        // line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << "      " << TerminalSafe(line) << '\n';
    }
}

}  // namespace

int GenerateCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = arguments;
    const auto config = TakeOption(args, "--config");
    const auto from = TakeOption(args, "--de");
    const auto to = TakeOption(args, "--ate");
    const auto integration = TakeOption(args, "--integracao");
    const bool summary = TakeFlag(args, "--resumo");
    const auto totals = TakeOption(args, "--totais");
    // Must come after every TakeOption and TakeFlag: these take what they know out of args, and an
    // option still there is refused. What remains is the database alone.
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe um arquivo de banco (BANCO)");
    const data::DatabaseText database = DatabaseArgument(args[0]);
    if (!from || !to) throw UsageError("informe o período: --de AAAA-MM-DD --ate AAAA-MM-DD");
    const double start = DateArgument(*from, "--de");
    const double end = DateArgument(*to, "--ate");
    // Equal dates pass: they ask for a period of one day.
    if (start > end) throw UsageError("a data inicial (" + *from + ") é posterior à data final (" + *to + ")");
    // 0 asks for all integrations, as DemoCommand does.
    const int id = integration ? NonNegativeInteger(*integration, "--integracao") : 0;

    if (totals && totals->empty()) throw UsageError("--totais espera o caminho de um arquivo CSV");

    generation::RemoveTemporaryFilesOnSignal();
    // Opened first: a path that cannot take the file is refused before any file is written.
    std::unique_ptr<TotalsCsv> totalsFile = totals ? std::make_unique<TotalsCsv>(*totals) : nullptr;
    ModuleSession session(database, config ? std::optional<std::filesystem::path>(*config) : std::nullopt);
    // The data module is given the printer's address and the session's connection, so both are
    // declared before it and destroyed after it.
    RunPrinter printer(out, err, ErrorIsTerminal(err), true);
    generation::TF_IntegracaoNeoGridDataModule dataModule(session.Connection(), &printer);
    dataModule.gerar_arquivos(id, start, end, true, summary);
    // A run that made nothing fails: a nightly job that delivered nothing must be noticed. No
    // totals file then (an older one stays as it was): it would hold no integration.
    if (dataModule.Outcomes().empty()) {
        out << TerminalSafe("Nenhum arquivo gerado: " + dataModule.WhyNothingSelected()) << '\n';
        return 1;
    }
    if (totalsFile) {
        try {
            totalsFile->Write(dataModule.Outcomes());
        } catch (const std::exception& error) {
            // The generated files are already in place here, so the message says so: only the
            // totals need to be made again.
            throw CommandError(std::string("os arquivos foram gerados, mas os totais não foram gravados: ") +
                               error.what());
        }
        out << TerminalSafe("Totais de controle gravados em " + totalsFile->Path().string()) << '\n';
    }
    // One failed integration is enough for exit 1, though the files and totals of the others have
    // been written.
    return AllSucceeded(dataModule.Outcomes()) ? 0 : 1;
}

int DemoCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = arguments;
    InstallationOptions options;
    options.demo = true;
    options.replace = TakeFlag(args, "--substituir");
    // On a server the folder keeps the settings and the files; the database is the server's.
    const auto serverText = TakeOption(args, "--servidor");
    RefuseUnknownOptions(args);
    if (args.size() > 1) throw UsageError("informe no máximo uma pasta");
    const std::optional<data::DatabaseText> server =
        serverText ? std::optional(DatabaseArgument(*serverText)) : std::nullopt;
    // Checked before the folder is created, so a refused server text leaves nothing on the disk.
    if (server && !server->IsPostgresServer())
        throw UsageError(
            "--servidor espera uma URI postgresql://... ou parâmetros do libpq (host=... dbname=...); "
            "o banco de demonstração não se cria por ODBC");
    const std::filesystem::path folder = std::filesystem::absolute(args.empty() ? "demo" : args[0]);

    std::error_code error;
    // A folder that already exists is no error here; whether it holds a database is checked below.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw data::DataError("Não foi possível criar a pasta " + folder.string() + ": " +
                              data::SystemErrorText(error));
    const data::DatabaseText database = server ? *server : DatabaseArgument((folder / "erp.db").string());
    // Only the local file is checked here; with a server, erp.db plays no part.
    if (!server && std::filesystem::exists(database.Text()) && !options.replace)
        throw UsageError("a pasta " + folder.string() + " já tem um banco de demonstração; use --substituir");
    options.settingsFile = folder / "integracao-neogrid.ini";

    generation::RemoveTemporaryFilesOnSignal();
    // A lambda called at once, so that created can be const although the two targets are installed
    // and announced differently.
    const Installation created = [&] {
        if (!server) {
            out << "Criando o banco de demonstração em " << database.Text() << " ...\n" << std::flush;
            return InstallDatabase(database, options);
        }
        out << "Criando o banco de demonstração no servidor ...\n" << std::flush;
        Installation made = InstallServerDatabase(*server, options);
        out << "Banco criado: " << made.database.string() << '\n';
        return made;
    }();
    const double start = erp::DemoPeriodStart();
    const double end = erp::DemoPeriodEnd();
    out << "Gerando os arquivos de todas as integrações ativas, de " << data::DateTimeToText(start) << " a "
        << data::DateTimeToText(end) << ":\n";

    // The settings come from the installation just made, so the run uses what was written for this
    // database.
    ModuleSession session(database, created.settingsFile);
    RunPrinter printer(out, err, ErrorIsTerminal(err));
    generation::TF_IntegracaoNeoGridDataModule dataModule(session.Connection(), &printer);
    dataModule.gerar_arquivos(0, start, end, false, true);

    out << "\nArquivos gerados, por integração:\n";
    for (const auto& outcome : dataModule.Outcomes()) {
        out << "  Integração " << outcome.id << " (empresa " << data::NumberToText(outcome.company) << "), pasta "
            << TerminalSafe(outcome.folder) << '\n';
        for (const auto& file : outcome.files) {
            out << "    " << TerminalSafe(file.path.filename().string()) << ": " << LineCount(file.lines) << ", "
                << Contents(file) << '\n';
            // Only summaries are shown in full; of the other files the name, line count and
            // contents are enough.
            if (IsSummary(file)) PrintFile(file.path, out);
        }
        if (!outcome.Succeeded()) out << "    " << TerminalSafe(OutcomeText(outcome)) << '\n';
        PrintControlTotals(outcome, out, "    ");
    }
    // For a server the hint prints the word URI, not the connection text, which may hold a
    // password; --config is added because the settings lie in the demo folder.
    out << "Histórico das execuções: integracao-neogrid historico "
        << (server ? "URI --config " + options.settingsFile->string() : database.Text())
        << " (com --faltando, os dias que nenhuma execução bem-sucedida cobriu)\n";
    return AllSucceeded(dataModule.Outcomes()) ? 0 : 1;
}

}  // namespace app
