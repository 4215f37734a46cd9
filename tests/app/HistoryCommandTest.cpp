// integracao-neogrid historico: the run history as a table, and the days that
// no successful run covered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Arguments.h"
#include "ChildProcess.h"
#include "Commands.h"
#include "ErpTestDatabase.h"
#include "MissingDays.h"
#include "Settings.h"
#include "TempDir.h"
#include "TerminalText.h"
#include "Value.h"
#include "VisibleText.h"

namespace {

using app::DayRange;

// Checks the command from the inside out: first the interval arithmetic, then the text helpers
// that lay out columns, then the whole command called in process, and last the built program's
// exit status. The fixture makes a new ERP database in a temporary folder for each test. A test
// sets up its rows with History, which replaces the earlier ones, and then calls Historico, which
// leaves the output of that call in out and err. Day numbers are whole and periods include both of
// their ends, so a period of one day has equal ends.
std::int64_t Day(int year, int month, int day) {
    return static_cast<std::int64_t>(data::EncodeDateTime(year, month, day));
}

TEST(MissingDays, UncoveredDaysOfAWindow) {
    // Both ends belong to the window: a period from 2 to 9 May leaves the 1st and the 10th
    // uncovered, each as a range of one day.
    const DayRange may{Day(2024, 5, 1), Day(2024, 5, 10)};
    const auto d = [](int day) { return Day(2024, 5, day); };
    // The covered periods may come in any order and may overlap; the expected gaps are compared in
    // ascending order.
    struct Case {
        const char* name;
        std::vector<DayRange> covered;
        std::vector<DayRange> expected;
    };
    // The overlapping case shows why periods have to be merged before gaps are taken: 4-8, 1-6,
    // 5-5 and 9-9 together cover 1 to 9, so only the 10th is left. Looking at neighbours in the
    // given order would report false gaps. A reversed period such as 6 to 5 must not cover or
    // split anything.
    for (const Case& c : std::vector<Case>{
             {"nothing covered", {}, {may}},
             {"exactly covered", {{d(1), d(10)}}, {}},
             {"covered from before to after", {{Day(2024, 4, 20), Day(2024, 5, 31)}}, {}},
             {"a gap in the middle", {{d(7), d(10)}, {d(1), d(3)}}, {{d(4), d(6)}}},
             {"overlapping, nested and touching periods",
              {{d(4), d(8)}, {d(1), d(6)}, {d(5), d(5)}, {d(9), d(9)}},
              {{d(10), d(10)}}},
             {"single days at both ends", {{d(2), d(9)}}, {{d(1), d(1)}, {d(10), d(10)}}},
             {"periods outside the window",
              {{Day(2024, 4, 1), Day(2024, 4, 30)}, {Day(2024, 5, 11), Day(2024, 5, 20)}},
              {may}},
             {"a period ending on the first day", {{Day(2024, 4, 1), d(1)}}, {{d(2), d(10)}}},
             {"a period starting on the last day", {{d(10), Day(2024, 6, 1)}}, {{d(1), d(9)}}},
             {"an empty period covers nothing", {{d(6), d(5)}}, {may}},
             {"a later period that starts inside an earlier one", {{d(1), d(4)}, {d(3), d(6)}}, {{d(7), d(10)}}},
         }) {
        // The case's name goes into the failure text, and EXPECT lets the remaining cases run
        // after one fails.
        EXPECT_EQ(app::UncoveredDays(may, c.covered), c.expected) << c.name;
    }
    // A window that ends before it starts has no days, so the result is empty and not a reversed
    // range.
    EXPECT_TRUE(app::UncoveredDays({d(5), d(4)}, {}).empty()) << "an empty window";
}

TEST(TerminalText, ColumnsCountCharactersAndLongTextsEndWithAnEllipsis) {
    // Ten characters but twelve bytes in UTF-8, since ç and õ take two each; a count of bytes
    // would shift the table's columns.
    EXPECT_EQ(data::CountCharacters("Devoluções"), 10u);
    // "Ação" has four characters in six bytes. Padding by bytes would add nothing here, while
    // padding by characters adds two spaces.
    EXPECT_EQ(app::PadRight("Ação", 6), "Ação  ");
    EXPECT_EQ(app::PadLeft("Ação", 6), "  Ação");
    // Padding never cuts: a text wider than its column comes back whole, so a caller that needs a
    // limit has to cut first.
    EXPECT_EQ(app::PadRight("longo demais", 4), "longo demais");
    EXPECT_EQ(app::OneLineCut("curta", 10), "curta");
    // The limit is inclusive: ten characters fit in ten without an ellipsis.
    EXPECT_EQ(app::OneLineCut("exatamente", 10), "exatamente");
    // The ellipsis counts towards the limit: nine characters of the text, the space among them,
    // plus the ellipsis make ten.
    EXPECT_EQ(app::OneLineCut("comprida demais", 10), "comprida …");
    EXPECT_EQ(app::OneLineCut("não é ação", 6), "não é…");
    // CR, LF and tab each become one space, hence two spaces after "duas". Another control
    // character is spelled out as visible text, which takes four columns for \x01.
    EXPECT_EQ(app::OneLineCut("duas\r\nlinhas\tcom\x01 tab", 40), "duas  linhas com\\x01 tab");
    // the 8-bit CSI (U+009B) and ESC never reach the terminal
    EXPECT_EQ(app::OneLineCut("a\xC2\x9B"
                              "2J\x1B[31mb",
                              40),
              "a\\u009B2J\\x1B[31mb");
    // With no width at all there is no room even for the ellipsis.
    EXPECT_EQ(app::OneLineCut("qualquer", 0), "");
}

// An ERP database with four integrations: 1 (company 1, NeoGrid) and 2
// (company 2, Mtrix) active with products, 3 (company 1) inactive, 4
// (company 2) active without products.
class HistoryCommand : public ::testing::Test {
protected:
    // Integration 3 has a product and is inactive, while 4 is active and has none, so each is set
    // apart for one reason only.
    void SetUp() override {
        database = sessiontest::CreateTestDatabase(dir.Path());
        sessiontest::SqliteExec(
            database,
            "insert into korax_ven__integracao_neogrid (id_integracao_neogrid, codigo_empresa, codigo_fornecedor, "
            "layout_integracao, ativo) values (1, 1, 100, 'N', 1), (2, 2, 100, 'Mv11', 1), (3, 1, 100, 'N', 0), "
            "(4, 2, 100, 'Mv11', 1);"
            "insert into korax_ven__produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, "
            "sequencial_produto, integracao_ativa) values (1, 1, 1, 10, 1), (2, 2, 2, 10, 1), (3, 3, 1, 10, 1);");
    }

    // Given with --config on the calls below, so that the settings come from the test's own
    // folder.
    std::string Settings() const { return dir.File(session::Settings::kFileName).string(); }

    // The last three members have defaults, so a test about days writes only the integration, the
    // period and the outcome. The message is used only when ok is false.
    struct Run {
        int integration;
        std::string start, end;  // AAAA-MM-DD, with a time of day when given
        bool ok;
        std::string when = "2024-06-01 06:00:00";
        bool automatic = true;
        std::string message = "Erro: ORA-01476: divisor is equal to zero";
    };

    // Replaces the history with `runs` (plain SQL: the embedded database keeps a date as its day count).
    void History(const std::vector<Run>& runs) {
        // Keys start again at 1 on each call, which works because the old rows are deleted by the
        // same script.
        std::string script = "delete from korax_ven__historico_neogrid;";
        int key = 0;
        // Reads the parts at fixed positions, so months and days need their leading zeros. A text
        // longer than ten characters must carry a full time: in "2024-05-01 08:00:00" the hour is
        // at 11, the minute at 14 and the second at 17.
        const auto date = [](const std::string& text) {
            const auto part = [&](std::size_t at, std::size_t size) { return std::stoi(text.substr(at, size)); };
            const double days = text.size() > 10 ? data::EncodeDateTime(part(0, 4), part(5, 2), part(8, 2), part(11, 2),
                                                                        part(14, 2), part(17, 2))
                                                 : data::EncodeDateTime(part(0, 4), part(5, 2), part(8, 2));
            char number[40];
            // Seventeen significant digits bring back the same double, so a time of day survives
            // the trip through the SQL text.
            std::snprintf(number, sizeof number, "%.17g", days);
            return std::string(number);
        };
        for (const Run& run : runs) {
            std::string message = run.message;
            // Doubles each quote for the SQL literal. The search resumes two places on, past the
            // pair just made; resuming one place on would find the second quote again and never
            // end. For "it's" the quote at 2 gives "it''s" and the search goes on from 4.
            for (std::size_t quote = message.find('\''); quote != std::string::npos;
                 quote = message.find('\'', quote + 2))
                message.insert(quote, "'");
            // The company follows from the integration's parity, 1 for odd and 2 for even, which
            // agrees with the rows of SetUp; a new integration there must keep to this. A
            // successful run is stored with a null message, a failed one with its text.
            script +=
                "insert into korax_ven__historico_neogrid (id_historico_neogrid, id_integracao_neogrid, "
                "codigo_empresa, data_integracao, data_inicial, data_final, automatico, caminho_arquivos, "
                "mensagem_integracao) values (" +
                std::to_string(++key) + ", " + std::to_string(run.integration) + ", " +
                (run.integration % 2 ? "1" : "2") + ", " + date(run.when) + ", " + date(run.start) + ", " +
                date(run.end) + ", " + (run.automatic ? "1" : "0") + ", '/srv/arquivos', " +
                (run.ok ? "null" : "'" + message + "'") + ");";
        }
        sessiontest::SqliteExec(database, script);
    }

    // Puts the database and settings before the test's own arguments. If the command throws, out
    // and err still hold the previous call's text, as they are assigned only after it returns.
    int Historico(std::vector<std::string> args) {
        args.insert(args.begin(), {database.string(), "--config", Settings()});
        std::ostringstream outStream, errStream;
        // The namespace is needed: inside the fixture the bare name HistoryCommand means the
        // fixture class.
        const int status = app::HistoryCommand(args, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    testsupport::TempDir dir;
    std::filesystem::path database;
    std::string out, err;
};

// The heading shared by the cases of the table below, which therefore all have to ask for 1 to 10
// May.
constexpr const char* kMayHeader = "Dias sem execução bem-sucedida de 2024-05-01 a 2024-05-10:\n";
constexpr const char* kFirst = "Integração 1 | empresa 1 | layout N | ";

TEST_F(HistoryCommand, MissingDaysOverGapsOverlapsFailuresAndInactiveIntegrations) {
    // The expected text is what follows the heading. The status is 1 when a day is missing and 0
    // when none is.
    struct Case {
        const char* name;
        std::vector<Run> runs;
        std::vector<std::string> args;
        int status;
        std::string expected;
    };
    const std::vector<std::string> may = {"--de", "2024-05-01", "--ate", "2024-05-10"};
    // Narrows the report to integration 1, so that a case expects a single line; without the
    // option each active integration would add its own.
    const auto first = [&](std::vector<std::string> more = {}) {
        std::vector<std::string> args = may;
        args.insert(args.end(), {"--integracao", "1"});
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The number is the total of missing days, not of gaps: the 1st and the 10th give "2 dias" in
    // two pieces. Dates with a time count as whole days, so a period from 08:00 on the 1st to
    // 18:30 on the 10th covers all ten. An active integration without products, or an inactive one
    // asked for by number, gets a line but does not raise the status.
    for (const Case& c : std::vector<Case>{
             {"no run at all", {}, first(), 1, std::string(kFirst) + "10 dias: 2024-05-01 a 2024-05-10\n"},
             {"one run over exactly the period",
              {{1, "2024-05-01", "2024-05-10", true}},
              first(),
              0,
              std::string(kFirst) + "nenhum dia faltando\n"},
             {"one run from before to after the period",
              {{1, "2024-04-20", "2024-05-31", true}},
              first(),
              0,
              std::string(kFirst) + "nenhum dia faltando\n"},
             {"a gap between two runs",
              {{1, "2024-05-07", "2024-05-10", true}, {1, "2024-05-01", "2024-05-03", true}},
              first(),
              1,
              std::string(kFirst) + "3 dias: 2024-05-04 a 2024-05-06\n"},
             {"overlapping and nested runs",
              {{1, "2024-05-01", "2024-05-06", true},
               {1, "2024-05-04", "2024-05-08", true},
               {1, "2024-05-05", "2024-05-05", true}},
              first(),
              1,
              std::string(kFirst) + "2 dias: 2024-05-09 a 2024-05-10\n"},
             {"runs that touch leave no gap",
              {{1, "2024-05-01", "2024-05-05", true}, {1, "2024-05-06", "2024-05-10", true}},
              first(),
              0,
              std::string(kFirst) + "nenhum dia faltando\n"},
             {"a failed run covers nothing",
              {{1, "2024-05-01", "2024-05-05", true}, {1, "2024-05-06", "2024-05-10", false}},
              first(),
              1,
              std::string(kFirst) + "5 dias: 2024-05-06 a 2024-05-10\n"},
             {"single days, written alone",
              {{1, "2024-05-02", "2024-05-09", true}},
              first(),
              1,
              std::string(kFirst) + "2 dias: 2024-05-01, 2024-05-10\n"},
             {"a single missing day",
              {{1, "2024-05-01", "2024-05-09", true}},
              first(),
              1,
              std::string(kFirst) + "1 dia: 2024-05-10\n"},
             {"another integration's runs do not count",
              {{2, "2024-05-01", "2024-05-10", true}},
              first(),
              1,
              std::string(kFirst) + "10 dias: 2024-05-01 a 2024-05-10\n"},
             {"a time of day on the period's dates",
              {{1, "2024-05-01 08:00:00", "2024-05-10 18:30:00", true}},
              first(),
              0,
              std::string(kFirst) + "nenhum dia faltando\n"},
             {"every active integration, in company order; the inactive one is left out",
              {{1, "2024-05-01", "2024-05-10", true},
               {2, "2024-05-01", "2024-05-09", true},
               {2, "2024-05-10", "2024-05-10", false}},
              may,
              1,
              std::string(kFirst) +
                  "nenhum dia faltando\n"
                  "Integração 2 | empresa 2 | layout Mv11 | 1 dia: 2024-05-10\n"
                  "Integração 4 | empresa 2 | layout Mv11 | ativa sem produtos: a geração não a processa\n"},
             {"every active integration covered",
              {{1, "2024-05-01", "2024-05-10", true}, {2, "2024-04-01", "2024-05-31", true}},
              may,
              0,
              std::string(kFirst) +
                  "nenhum dia faltando\n"
                  "Integração 2 | empresa 2 | layout Mv11 | nenhum dia faltando\n"
                  "Integração 4 | empresa 2 | layout Mv11 | ativa sem produtos: a geração não a processa\n"},
             {"the inactive integration asked for by name",
              {},
              {"--integracao", "3", "--de", "2024-05-01", "--ate", "2024-05-10"},
              0,
              "Integração 3 | empresa 1 | layout N | inativa: não verificada\n"},
         }) {
        History(c.runs);
        std::vector<std::string> args = c.args;
        args.push_back("--faltando");
        // The message is put together after the command has run, so out and err in it belong to
        // this case.
        EXPECT_EQ(Historico(args), c.status) << c.name << "\n" << out << err;
        EXPECT_EQ(out, kMayHeader + c.expected) << c.name;
        EXPECT_EQ(err, "") << c.name;
    }
}

TEST_F(HistoryCommand, MissingDaysByDefaultAreTheThirtyDaysUpToYesterday) {
    // Read once, so that the rows and the expected texts start from the same day. The window runs
    // from yesterday - 29 to yesterday, thirty days with both ends.
    const double yesterday = std::floor(data::LocalNow()) - 1;
    // a successful run over all but the last day of the window, and one of today
    History({{1, app::DateText(yesterday - 29), app::DateText(yesterday - 1), true},
             {1, app::DateText(yesterday + 1), app::DateText(yesterday + 1), true}});
    // The first run covers 29 of the 30 days and today's run lies after the window, so only
    // yesterday is missing.
    EXPECT_EQ(Historico({"--faltando", "--integracao", "1"}), 1) << err;
    EXPECT_EQ(out, "Dias sem execução bem-sucedida de " + app::DateText(yesterday - 29) + " a " +
                       app::DateText(yesterday) + ":\n" + kFirst + "1 dia: " + app::DateText(yesterday) + "\n");

    // --de alone ends yesterday; --ate alone starts 29 days before it
    EXPECT_EQ(Historico({"--faltando", "--integracao", "1", "--de", app::DateText(yesterday - 2)}), 1);
    EXPECT_NE(out.find(" a " + app::DateText(yesterday) + ":\n"), std::string::npos) << out;
    // Counting the end day, thirty days up to 31 May start on the 2nd: 31 - 29 = 2.
    EXPECT_EQ(Historico({"--faltando", "--integracao", "1", "--ate", "2024-05-31"}), 1);
    EXPECT_NE(out.find("de 2024-05-02 a 2024-05-31:\n"), std::string::npos) << out;
    // Starting today with the default end of yesterday gives a reversed period, which is refused
    // as a usage error and not reported as having no gaps.
    EXPECT_THROW(Historico({"--faltando", "--de", app::DateText(yesterday + 1)}), app::UsageError);
}

TEST_F(HistoryCommand, TheRunsAsATableForATerminal) {
    // The three runs differ in integration, outcome, origin and day made, so each filter below
    // picks a different set. The last message has a line break and is longer than its column.
    History({{1, "2024-04-01", "2024-04-30", true, "2024-05-02 10:00:00", false, ""},
             {2, "2024-05-01", "2024-05-31", false, "2024-06-01 06:30:00", true},
             {1, "2024-05-01", "2024-05-31", false, "2024-06-03 07:00:05", true,
              "Erro: arquivo VENDAS (VENDASTST0107202409150033300.TXT), consulta Q_MTrixv11MovimentoVenda:\n"
              "nota 11001, produto 7891000000011: o campo valor_unitario não comporta o valor 100000"}});
    // Numbers are aligned to the right under their headings and texts to the left; the last column
    // has no padding, so no line ends in spaces.
    const std::string header =
        "Quando               Integração  Empresa  Período                  Tipo        Resultado  Mensagem\n";
    const std::string first = "2024-05-02 10:00:00           1        1  2024-04-01 a 2024-04-30  Manual      Ok\n";
    const std::string second =
        "2024-06-01 06:30:00           2        2  2024-05-01 a 2024-05-31  Automático  Erro       "
        "Erro: ORA-01476: divisor is equal to zero\n";
    // the message on one line, cut to 60 characters
    const std::string third =
        "2024-06-03 07:00:05           1        1  2024-05-01 a 2024-05-31  Automático  Erro       "
        "Erro: arquivo VENDAS (VENDASTST0107202409150033300.TXT), co…\n";

    // Listing failed runs is still a success of the command: the status stays 0 with two errors in
    // the table.
    EXPECT_EQ(Historico({}), 0) << err;
    EXPECT_EQ(out, header + first + second + third + "3 execuções: 1 Ok, 2 com erro\n");
    EXPECT_EQ(Historico({"--integracao", "1"}), 0);
    EXPECT_EQ(out, header + first + third + "2 execuções: 1 Ok, 1 com erro\n");
    // the days the runs were made, both included
    EXPECT_EQ(Historico({"--de", "2024-06-01", "--ate", "2024-06-01"}), 0);
    EXPECT_EQ(out, header + second + "1 execução: 0 Ok, 1 com erro\n");
    EXPECT_EQ(Historico({"--de", "2024-06-01"}), 0);
    EXPECT_EQ(out, header + second + third + "2 execuções: 0 Ok, 2 com erro\n");
    EXPECT_EQ(Historico({"--ate", "2024-06-01"}), 0);
    EXPECT_EQ(out, header + first + second + "2 execuções: 1 Ok, 1 com erro\n");
    // With no rows a sentence that names the filters takes the place of heading and totals, and
    // the status is still 0.
    EXPECT_EQ(Historico({"--de", "2024-06-04", "--integracao", "2"}), 0);
    EXPECT_EQ(out, "Nenhuma execução registrada da integração 2 desde 2024-06-04\n");
}

TEST_F(HistoryCommand, RefusesBadArgumentsAndAnUnreadableDatabase) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{
             {"not AAAA-MM-DD", {"--de", "01/05/2024"}, "--de espera uma data AAAA-MM-DD"},
             {"impossible date", {"--ate", "2024-02-30"}, "--ate: data inexistente"},
             {"start after end", {"--de", "2024-05-10", "--ate", "2024-05-01"}, "é posterior à data final"},
             {"unknown option", {"--faltandos"}, "opção desconhecida"},
             {"bad integration", {"--integracao", "x"}, "--integracao"},
             {"missing value", {"--de"}, "--de requer um valor"},
         }) {
        // A try block rather than EXPECT_THROW, because the text is checked too. ADD_FAILURE is
        // reached only when the command accepts the arguments.
        try {
            Historico(c.args);
            ADD_FAILURE() << c.name << ": aceito";
        } catch (const app::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
    }

    // Well-formed arguments that name a missing integration do not throw: the command returns 2
    // and explains itself on err.
    EXPECT_EQ(Historico({"--integracao", "9", "--faltando"}), 2);
    EXPECT_EQ(err, "integracao-neogrid historico: a integração 9 não existe no banco informado\n");

    // a database that cannot be read is told apart from missing days
    std::ostringstream outStream, errStream;
    // Called directly, since Historico would put the fixture's database first.
    EXPECT_EQ(app::HistoryCommand({dir.File("nao-existe.db").string(), "--config", Settings(), "--faltando"}, outStream,
                                  errStream),
              2);
    EXPECT_NE(errStream.str().find("nao-existe.db"), std::string::npos) << errStream.str();
    // Not even the heading may appear, or a reader of the output could take the failure for a
    // report.
    EXPECT_EQ(outStream.str(), "");
}

TEST_F(HistoryCommand, ExitStatusOfTheProgram) {
    // The program's exit status, as a monitoring job sees it.
    const auto status = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "historico");
        const testsupport::ProgramRun run = testsupport::RunToEnd(PROGRAM, arguments, dir.File("historico.log"));
        return run.status;
    };
    // Integration 1 is covered in full and 2 lacks 10 May, so the same history gives 0 for the
    // first alone and 1 for all.
    History({{1, "2024-05-01", "2024-05-10", true}, {2, "2024-05-01", "2024-05-09", true}});
    const std::vector<std::string> base = {database.string(), "--config", Settings(),  "--de",
                                           "2024-05-01",      "--ate",    "2024-05-10"};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), base.begin(), base.end());
        return more;
    };
    EXPECT_EQ(status(with({"--faltando", "--integracao", "1"})), 0);
    EXPECT_EQ(status(with({"--faltando"})), 1);
    // Without --faltando the period selects by the day a run was made. Both runs carry the default
    // 1 June, so the list is empty and the status is still 0.
    EXPECT_EQ(status(base), 0);
    EXPECT_EQ(status(with({"--faltando", "--integracao", "-1"})), 2);
    EXPECT_EQ(status({dir.File("nao-existe.db").string(), "--faltando"}), 2);
}

}  // namespace
