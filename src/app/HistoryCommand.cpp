// integracao-neogrid historico: the run history for a terminal, and the days
// that no successful run covered.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>

#include "Arguments.h"
#include "Commands.h"
#include "HistoryStatements.h"
#include "MissingDays.h"
#include "ModuleSession.h"
#include "Query.h"
#include "TerminalText.h"
#include "U_Global_Library.h"
#include "Value.h"

namespace app {

namespace {

// --faltando without --de looks at the last 30 days up to yesterday.
constexpr int kDefaultWindowDays = 30;
// The message column when the output is no terminal, or a narrow one.
constexpr std::size_t kMessageColumns = 60;

// The command line after parsing. A bound not given stays empty, because the two reports fill it
// differently: PrintRuns with dates far apart, MissingWindow with recent days.
struct Options {
    std::optional<data::DatabaseText> database;  // read by ParseOptions, always there after it
    std::optional<std::filesystem::path> config;
    int integration = 0;  // 0: every one
    std::optional<double> from, to;
    bool missing = false;
};

Options ParseOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    Options options;
    if (const auto config = TakeOption(args, "--config")) options.config = *config;
    const auto integration = TakeOption(args, "--integracao");
    const auto from = TakeOption(args, "--de");
    const auto to = TakeOption(args, "--ate");
    options.missing = TakeFlag(args, "--faltando");
    // Comes after the options are taken out of args, else a known one would be refused as unknown.
    RefuseUnknownOptions(args);
    if (args.size() != 1) throw UsageError("informe um arquivo de banco (BANCO)");
    options.database = DatabaseArgument(args[0]);
    if (integration) options.integration = NonNegativeInteger(*integration, "--integracao");
    if (from) options.from = DateArgument(*from, "--de");
    if (to) options.to = DateArgument(*to, "--ate");
    // Compares only when both bounds were typed; a lone --de is checked against yesterday in
    // MissingWindow.
    if (options.from && options.to && *options.from > *options.to)
        throw UsageError("a data inicial (" + *from + ") é posterior à data final (" + *to + ")");
    return options;
}

// The days --faltando looks at: --de and --ate, else up to yesterday, and 30 days back from the end.
DayRange MissingWindow(const Options& options) {
    // A date is a count of days with the time as its fraction, so floor gives today's day number.
    const auto today = static_cast<std::int64_t>(std::floor(data::LocalNow()));
    DayRange window;
    window.last = options.to ? static_cast<std::int64_t>(*options.to) : today - 1;
    // Both ends count, hence the minus 1: with last at day 100, first is day 71, and 71 to 100 are
    // 30 days.
    window.first = options.from ? static_cast<std::int64_t>(*options.from) : window.last - (kDefaultWindowDays - 1);
    // Reached only with --de and no --ate: ParseOptions has refused two bounds in the wrong order,
    // and a default start lies before the end. That is why the message can speak of yesterday.
    if (window.first > window.last)
        throw UsageError("a data inicial (" + DateText(static_cast<double>(window.first)) + ") é posterior a ontem (" +
                         DateText(static_cast<double>(window.last)) +
                         "), o fim do período quando --ate não é informado");
    return window;
}

// The width left for the message after the used columns in front of it. The terminal's width
// counts only if out is really standard output; a pipe, a file or another stream gets the fixed
// width.
std::size_t MessageColumns(const std::ostream& out, std::size_t used) {
    winsize size{};
    // The ioctl runs only after the first two tests hold. With used at 90, a terminal of 200
    // columns gives the message 110; one of 150 or fewer gives the fixed 60.
    if (&out == &std::cout && isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > used + kMessageColumns)
        return size.ws_col - used;
    return kMessageColumns;
}

// A successful run has no message, so its row would end in the padding of the columns before it.
std::string WithoutTrailingBlanks(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string DateTimeText(double days) {
    const data::CivilDateTime t = data::DecodeDateTime(days);
    char text[32];
    // Gives 19 characters for a four-digit year, the width PrintRuns keeps for its first column.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Null becomes empty text, which PrintRuns tests to leave the period column blank.
std::string DateOrNothing(const data::Field& field) { return field.IsNull() ? "" : DateText(field.AsDateTime()); }

std::string LayoutText(const std::string& layout) { return layout.empty() ? "(vazio)" : layout; }

// The integrations asked for, in company order.
struct Integration {
    // Integrations fills these fields by position, so their order must stay that of its braces.
    std::int64_t id = 0;
    double company = 0;
    std::string layout;
    bool active = false;
    // With 0 the generation passes the integration over, so PrintMissingDays does not check its
    // days.
    std::int64_t products = 0;
};

std::vector<Integration> Integrations(data::Connection& connection, int id) {
    data::Query query(connection, "HistoricoIntegracoes");
    query.SetSQLText(statements::HistoricoIntegracoes());
    // 0 selects all integrations. An id that does not exist gives an empty list, which
    // HistoryCommand reports as an error.
    query.ParamByName("id_integracao_neogrid").SetNumber(id);
    query.Open();
    std::vector<Integration> integrations;
    for (; !query.Eof(); query.Next())
        integrations.push_back(
            {query.FieldByName("id_integracao_neogrid").AsInteger(), query.FieldByName("codigo_empresa").AsNumber(),
             query.FieldByName("layout_integracao").AsText(), query.FieldByName("ativo").AsInteger() == 1,
             query.FieldByName("produtos").AsInteger()});
    return integrations;
}

// Lists the recorded runs and counts them by result. It returns 0 even when some of them failed:
// the failures are the report's content, not a failure of the command.
int PrintRuns(data::Connection& connection, const Options& options, std::ostream& out) {
    data::Query query(connection, "HistoricoExecucoes");
    query.SetSQLText(statements::HistoricoExecucoes());
    // The rows are read once, forward only, and printed as they come, so a long history is not
    // gathered here first.
    query.SetUnidirectional(true);
    query.ParamByName("id_integracao_neogrid").SetNumber(options.integration);
    // Without bounds every run the module can have recorded.
    query.ParamByName("data_inicial").SetDate(options.from.value_or(data::EncodeDateTime(1900, 1, 1)));
    query.ParamByName("data_final").SetDate(options.to.value_or(data::EncodeDateTime(9999, 12, 30)));
    query.Open();
    // Tested before the heading is printed, so an empty result gives one sentence that repeats the
    // filters instead of a table without rows.
    if (query.Eof()) {
        out << "Nenhuma execução registrada";
        if (options.integration) out << " da integração " << options.integration;
        if (options.from) out << " desde " << DateText(*options.from);
        if (options.to) out << " até " << DateText(*options.to);
        out << '\n';
        return 0;
    }

    // Heading and rows go through the same lambda, so their columns stay aligned.
    const auto line = [](const std::string& when, const std::string& integration, const std::string& company,
                         const std::string& period, const std::string& kind, const std::string& result,
                         const std::string& message) {
        return WithoutTrailingBlanks(PadRight(when, 19) + "  " + PadLeft(integration, 10) + "  " + PadLeft(company, 7) +
                                     "  " + PadRight(period, 23) + "  " + PadRight(kind, 10) + "  " +
                                     PadRight(result, 9) + "  " + message);
    };
    // The six widths of the lambda above and the six gaps of two blanks, 78 + 12 = 90 columns
    // before the message. Change a width there and it must change here too.
    const std::size_t messageColumns = MessageColumns(out, 19 + 10 + 7 + 23 + 10 + 9 + 6 * 2);
    out << line("Quando", "Integração", "Empresa", "Período", "Tipo", "Resultado", "Mensagem") << '\n';
    std::int64_t succeeded = 0, failed = 0;
    for (; !query.Eof(); query.Next()) {
        const data::Field& when = query.FieldByName("data_integracao");
        const std::string message = query.FieldByName("mensagem_integracao").AsText();
        const std::string start = DateOrNothing(query.FieldByName("data_inicial"));
        const std::string end = DateOrNothing(query.FieldByName("data_final"));
        // An empty message marks a run that succeeded; the result column below uses the same test.
        // The conditional yields the counter itself, so the increment reaches the right one.
        ++(message.empty() ? succeeded : failed);
        out << line(when.IsNull() ? "" : DateTimeText(when.AsDateTime()),
                    query.FieldByName("id_integracao_neogrid").AsText(), query.FieldByName("codigo_empresa").AsText(),
                    start.empty() && end.empty() ? "" : start + " a " + end,
                    query.FieldByName("automatico").AsInteger() == 1 ? "Automático" : "Manual",
                    message.empty() ? "Ok" : "Erro", OneLineCut(message, messageColumns))
            << '\n';
    }
    out << succeeded + failed << (succeeded + failed == 1 ? " execução: " : " execuções: ") << succeeded << " Ok, "
        << failed << " com erro\n";
    return 0;
}

// A range of one day is written as a single date, not as the same date twice.
std::string RangeText(const DayRange& range) {
    const std::string first = DateText(static_cast<double>(range.first));
    return range.first == range.last ? first : first + " a " + DateText(static_cast<double>(range.last));
}

// Compares the days of the window with the periods of successful runs, integration by integration.
// It returns 1 if a checked integration lacks a day, else 0; those passed over as inactive or
// without products do not affect the result.
int PrintMissingDays(data::Connection& connection, const Options& options, const std::vector<Integration>& integrations,
                     std::ostream& out) {
    const DayRange window = MissingWindow(options);

    data::Query query(connection, "HistoricoPeriodosCobertos");
    query.SetSQLText(statements::HistoricoPeriodosCobertos());
    query.SetUnidirectional(true);
    query.ParamByName("id_integracao_neogrid").SetNumber(options.integration);
    query.ParamByName("data_inicial").SetDate(static_cast<double>(window.first));
    query.ParamByName("data_final").SetDate(static_cast<double>(window.last));
    query.Open();
    // Keyed by integration id. The periods may overlap or reach beyond the window; UncoveredDays
    // copes with both.
    std::map<std::int64_t, std::vector<DayRange>> covered;
    for (; !query.Eof(); query.Next())
        covered[query.FieldByName("id_integracao_neogrid").AsInteger()].push_back(
            {static_cast<std::int64_t>(query.FieldByName("data_inicial").AsDateTime()),
             static_cast<std::int64_t>(query.FieldByName("data_final").AsDateTime())});

    out << "Dias sem execução bem-sucedida de " << RangeText(window) << ":\n";
    bool anyMissing = false, anyChecked = false;
    for (const Integration& integration : integrations) {
        // Inactive integrations are not generated: only the one asked for by name is mentioned.
        if (!integration.active && !options.integration) continue;
        out << "Integração " << integration.id << " | empresa " << data::NumberToText(integration.company)
            << " | layout " << LayoutText(integration.layout) << " | ";
        // Reached only for an integration asked for with --integracao; the line says why no days
        // follow.
        if (!integration.active) {
            out << "inativa: não verificada\n";
            continue;
        }
        // No run would cover its days, so they would all count as missing and turn the exit code
        // to 1.
        if (integration.products == 0) {
            out << "ativa sem produtos: a geração não a processa\n";
            continue;
        }
        anyChecked = true;
        // For an integration without any successful run, operator[] adds an empty list, and the
        // whole window comes back as missing.
        const std::vector<DayRange> missing = UncoveredDays(window, covered[integration.id]);
        if (missing.empty()) {
            out << "nenhum dia faltando\n";
            continue;
        }
        anyMissing = true;
        std::int64_t days = 0;
        // Both ends belong to the range: days 3 to 5 are 5 - 3 + 1 = 3 days.
        for (const DayRange& range : missing) days += range.last - range.first + 1;
        out << days << (days == 1 ? " dia: " : " dias: ");
        for (std::size_t i = 0; i < missing.size(); ++i) out << (i ? ", " : "") << RangeText(missing[i]);
        out << '\n';
    }
    // An integration asked for by id has already had its own line, so this one is for the search
    // over all.
    if (!anyChecked && !options.integration) out << "Nenhuma integração ativa com produtos\n";
    return anyMissing ? 1 : 0;
}

}  // namespace

// Exit 0 means the report was made and no day was found missing, 1 that days are missing, 2 that
// the integration does not exist or the report failed. Usage errors are thrown to the caller.
int HistoryCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const Options options = ParseOptions(arguments);
    if (options.missing) MissingWindow(options);  // a bad window is refused before the database is opened
    try {
        ModuleSession session(*options.database, options.config);
        // Taken from the global library only once the session exists; the session stays in scope
        // until the report is finished.
        data::Connection& connection = session::Global_Library->DBXConnection();
        const std::vector<Integration> integrations = Integrations(connection, options.integration);
        // Without --integracao an empty list is no error: the reports then say that there is
        // nothing to show.
        if (options.integration && integrations.empty()) {
            err << "integracao-neogrid historico: a integração " << options.integration
                << " não existe no banco informado\n";
            return 2;
        }
        return options.missing ? PrintMissingDays(connection, options, integrations, out)
                               : PrintRuns(connection, options, out);
    } catch (const UsageError&) {
        // Handlers are tried in order, so this one stands first: a usage error raised inside the
        // block reaches the caller as those from ParseOptions do, not as exit 2.
        throw;
    } catch (const std::exception& error) {
        // Told apart from exit 1 (days missing): a monitoring job must not take a dead database for a gap.
        err << "Erro: " << TerminalSafe(error.what(), LineBreaks::Kept) << '\n';
        return 2;
    }
}

}  // namespace app
