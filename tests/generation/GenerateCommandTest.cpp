// integracao-neogrid gerar, run as the program runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "Commands.h"
#include "ErpTestDatabase.h"
#include "GenerationFixture.h"
#include "TempDir.h"

namespace generationtest {

namespace {

// Calls the generate command in-process on a fresh fixture database for each test and checks its
// exit status, its printed text, the files and the history rows. Run puts the database path before
// the given options and keeps both output streams in out and err, which the next call replaces; if
// the command throws, they still hold the previous call's text. Refused arguments come out as
// app::UsageError, while a run that fails or makes nothing returns 1. One test starts the real
// program instead, to see how it prints an error.
class GenerateCommand : public ::testing::Test {
protected:
    void SetUp() override { database = CreateFixtureDatabase(dir.Path()); }

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), database.string());
        std::ostringstream outStream, errStream;
        const int status = app::GenerateCommand(args, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    // Asks through the SQL command, so the result is its printed text: the column name in capitals
    // and then the count, as in "N\n0\n" for an empty history.
    std::string HistoryCount() {
        std::istringstream in;
        std::ostringstream outStream, errStream;
        app::SqlCommand({database.string(), "select count(*) n from korax_ven.historico_neogrid"}, in, outStream,
                        errStream);
        return outStream.str();
    }

    testsupport::TempDir dir;
    std::filesystem::path database;
    std::string out, err;
};

}  // namespace

TEST_F(GenerateCommand, RefusesBadArgumentsBeforeWritingAnything) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    // Each text is a fragment that the message must contain. 2024-02-30 has the right form but no
    // place in the calendar, so it needs another message than 01/06/2024, which fails on form.
    for (const Case& c : std::vector<Case>{
             {"no period", {}, "informe o período"},
             {"no end", {"--de", "2024-06-01"}, "informe o período"},
             {"not AAAA-MM-DD", {"--de", "01/06/2024", "--ate", "2024-06-30"}, "--de espera uma data AAAA-MM-DD"},
             {"impossible date", {"--de", "2024-06-01", "--ate", "2024-02-30"}, "--ate: data inexistente"},
             {"year 0, which Oracle refuses",
              {"--de", "0000-01-01", "--ate", "2024-06-30"},
              "--de: data inexistente '0000-01-01' (ORA-01841"},
             {"start after end", {"--de", "2024-07-01", "--ate", "2024-06-30"}, "é posterior à data final"},
             {"unknown option", {"--de", "2024-06-01", "--ate", "2024-06-30", "--resumido"}, "opção desconhecida"},
             {"bad integration", {"--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "-1"}, "--integracao"},
         }) {
        try {
            Run(c.args);
            // Reached only when Run returns, that is, when bad arguments were accepted; the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": aceito";
        } catch (const app::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
    }
    // Checked once after all cases: a single history row or file from any of them would show here.
    EXPECT_EQ(HistoryCount(), "N\n0\n");
    EXPECT_TRUE(GenerationFixture::FilesIn(dir.File("out1")).empty());
}

TEST_F(GenerateCommand, PrintsOneLinePerIntegrationAndTellsFailures) {
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "1", "--resumo"}), 0) << err;
    // rfind with position 0 can match only at the start, so this tests a prefix without searching
    // the whole text.
    EXPECT_EQ(out.rfind("Integração 1 | empresa 7 | layout N | Ok | ", 0), 0u) << out;
    // one integration line, then its control totals indented
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 9) << out;
    // The first line has no line break before it, so any match would be a second integration line.
    EXPECT_EQ(out.find("\nIntegração"), std::string::npos) << out;
    // These are lines and not records: SELLOUTALL has 6 lines for its 5 records because of its
    // title.
    EXPECT_NE(out.find("07_ACC_SELLOUT_20240630.txt (16 linhas)"), std::string::npos) << out;
    EXPECT_NE(out.find("07_ACC_SELLOUTALL_20240630.txt (6 linhas)"), std::string::npos) << out;
    EXPECT_EQ(err, "");  // no progress when standard error is not a terminal

    // integration 2 loses its folder: the run goes on, reports it and ends with 1
    sessiontest::SqliteExec(database,
                            "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = null "
                            "where id_integracao_neogrid = 2");
    // One failed integration is enough for status 1, even though the other delivered its files.
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30"}), 1);
    EXPECT_NE(out.find("Integração 1 | empresa 7 | layout N | Ok"), std::string::npos) << out;
    EXPECT_NE(out.find("Integração 2 | empresa 123 | layout N | Erro: A integração não tem pasta de arquivos"),
              std::string::npos)
        << out;
    // One row from the first run and two from the second: the failed integration is recorded in
    // the history as well.
    EXPECT_EQ(HistoryCount(), "N\n3\n");
}

TEST_F(GenerateCommand, ARunThatMakesNothingFailsAndSaysWhy) {
    // An older totals file stays as it was: a run that made nothing has no totals.
    const auto csv = dir.File("totais.csv");
    std::ofstream(csv) << "anterior";
    struct Case {
        const char* name;
        const char* setUp;  // plain SQL run first, if any
        std::vector<std::string> integration;
        const char* says;
    };
    // The cases share one database, so the one that deactivates every integration has to stay
    // last; before it, the others would get a different message.
    const Case cases[] = {
        {"no such integration", "", {"--integracao", "99"}, "a integração 99 não está gravada"},
        {"inactive", "", {"--integracao", "3"}, "a integração 3 não está ativa (marque \"Integração Ativa\" e grave)"},
        {"without products",
         "",
         {"--integracao", "4"},
         "a integração 4 não tem produtos habilitados (adicione-os na aba \"Produtos Habilitados\")"},
        {"every integration, none active",
         "update korax_ven__integracao_neogrid set ativo = 0",
         {},
         "nenhuma integração ativa tem produtos habilitados"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setUp) sessiontest::SqliteExec(database, c.setUp);
        std::vector<std::string> args = {"--de", "2024-06-01", "--ate", "2024-06-30", "--totais", csv.string()};
        // The integration's options go after the common ones; the last case adds none and so asks
        // for every integration.
        args.insert(args.end(), c.integration.begin(), c.integration.end());
        EXPECT_EQ(Run(args), 1);
        EXPECT_EQ(out, std::string("Nenhum arquivo gerado: ") + c.says + "\n");
        // Compared in each case, as --totais is given every time and the older content must
        // survive.
        EXPECT_EQ(GenerationFixture::ReadFile(csv), "anterior");
    }
    EXPECT_EQ(HistoryCount(), "N\n0\n");
    EXPECT_TRUE(GenerationFixture::FilesIn(dir.File("out1")).empty());
    EXPECT_TRUE(GenerationFixture::FilesIn(dir.File("out2")).empty());
}

TEST_F(GenerateCommand, TextFromTheDatabaseReachesTheTerminalEscaped) {
    // Folders whose names would retitle the window, clear the screen and colour the rest.
    const std::string written = dir.File("saida\x1B]0;invadido\x07\x1B[2J").string();
    // C2 9B is the UTF-8 form of U+009B, a one-character start of a terminal sequence. The literal
    // is split because a hex escape takes every hex digit after it and would swallow the "31".
    const std::string missing = dir.File(
                                       "falta\xC2\x9B"
                                       "31m")
                                    .string();
    // Only the first folder is created. The other stays missing, so integration 2 fails and its
    // path is printed inside an error message.
    std::filesystem::create_directories(written);
    sessiontest::SqliteExec(database, "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" +
                                          written +
                                          "' where id_integracao_neogrid = 1;"
                                          "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" +
                                          missing + "' where id_integracao_neogrid = 2;");
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30"}), 1);
    // The files are in the folder with the raw name: escaping affects what is printed, not the
    // path used.
    EXPECT_EQ(GenerationFixture::FilesIn(written).size(), 5u);
    const std::string shownWritten = dir.File("saida\\x1B]0;invadido\\x07\\x1B[2J").string();
    const std::string shownMissing = dir.File("falta\\u009B31m").string();
    EXPECT_NE(out.find("Integração 1 | empresa 7 | layout N | Ok | " + shownWritten + "/07_ACC_CADPROD_20240630.txt"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Integração 2 | empresa 123 | layout N | Erro: arquivo CADPROD (12_ACC_CADPROD_20240630.txt): "
                       "Não foi possível criar o arquivo " +
                       shownMissing + "/12_ACC_CADPROD_20240630.txt"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
    EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
    // Looks for the two bytes together, since 9B alone also occurs inside ordinary accented
    // letters in UTF-8.
    EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos) << out;

    // an error that the program prints, through the program itself
    testsupport::ChildProcess run(PROGRAM,
                                  {"gerar", database.string(), "--de", "2024-06-01", "--ate", "2024-06-30", "--totais",
                                   dir.Path().string() + "/nao-existe\x1B[2J/totais.csv"},
                                  dir.File("saida.txt"), {.errors = dir.File("erros.txt")});
    // The run never starts because the folder for the totals does not exist; the program ends with
    // 2, apart from the 1 of a failed generation.
    EXPECT_EQ(run.Wait(), 2);
    const std::string text = run.Errors();
    EXPECT_NE(text.find("/nao-existe\\x1B[2J/totais.csv"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
}

TEST_F(GenerateCommand, PrintsTheControlTotalsAfterEachIntegrationsFiles) {
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "1", "--resumo"}), 0) << err;
    // The first line is skipped because it lists paths in the temporary folder, which change with
    // every test.
    EXPECT_EQ(out.substr(out.find('\n') + 1),
              "  Totais de controle do SELLOUT, 2024-06-01 a 2024-06-30:\n"
              "    Operação         Registros        Quantidade        Valor (R$)\n"
              "    Vendas                   9            29,000            184,56\n"
              "    Bonificações             1             1,000              8,00\n"
              "    Transferências           1            24,000             60,00\n"
              "    Cancelamentos            1             1,000              4,59\n"
              "    Devoluções               2             5,000             35,90\n"
              "  Registros por arquivo: CADPROD 5, CADSITE 1, POSESTQ 6, SELLOUT 14, PDVS 5, SELLOUTALL 5\n");
}

// The columns cover the files of both layouts, so rows of NeoGrid and Mtrix integrations fit under
// one header and leave the other layout's columns empty.
const std::string kCsvHeader =
    "\xEF\xBB\xBFIntegração;Empresa;Fornecedor;Nome do fornecedor;Sigla;Layout;Data inicial;Data final;Operação;"
    "Registros;Quantidade;Valor;Registros CADPROD;Registros CADSITE;Registros POSESTQ;Registros SELLOUT;"
    "Registros PDVS;Registros SELLOUTALL;Registros VENDAS;Registros ESTOQUE;Registros CLIENTES;"
    "Registros FORCAVENDAS;Registros PRODUTOS;Resultado\r\n";

// Each integration gives five rows, one per operation, including those at zero. The columns with
// the records per file repeat in all five, so adding them up over the rows would count them five
// times.
TEST_F(GenerateCommand, WritesTheTotalsAsCsvOneRowPerIntegrationAndOperation) {
    const auto csv = dir.File("totais.csv");
    // the supplier's name reaches a spreadsheet as text, never as a formula, and keeps its ";"
    sessiontest::SqliteExec(database,
                            "update korax_mat__fornecedor set razao_social = '=Alfa; \"Higiene\"' "
                            "where codigo_fornecedor = 500");
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--totais", csv.string()}), 0) << err;
    EXPECT_NE(out.find("Totais de controle gravados em " + csv.string() + "\n"), std::string::npos) << out;
    // The apostrophe before "=" makes the name plain text to a spreadsheet. The field is quoted
    // because it holds ";" and quotation marks, and each inner mark is doubled.
    const std::string supplier = "1;7;500;\"'=Alfa; \"\"Higiene\"\"\";;NeoGrid;2024-06-01;2024-06-30;";
    // no summary file asked for: its column is empty, as are the Mtrix ones
    const std::string files1 = ";5;1;6;14;5;;;;;;;Ok\r\n";
    const std::string supplier2 = "2;123;500;\"'=Alfa; \"\"Higiene\"\"\";;NeoGrid;2024-06-01;2024-06-30;";
    // A zero stands for a file written without records, an empty column for a file not written;
    // integration 2 has both.
    const std::string files2 = ";1;1;0;0;0;;;;;;;Ok\r\n";
    EXPECT_EQ(GenerationFixture::ReadFile(csv),
              kCsvHeader +  //
                  supplier + "Vendas;9;29,000;184,56" + files1 + supplier + "Bonificações;1;1,000;8,00" + files1 +
                  supplier + "Transferências;1;24,000;60,00" + files1 + supplier + "Cancelamentos;1;1,000;4,59" +
                  files1 + supplier + "Devoluções;2;5,000;35,90" + files1 + supplier2 + "Vendas;0;0,000;0,00" + files2 +
                  supplier2 + "Bonificações;0;0,000;0,00" + files2 + supplier2 + "Transferências;0;0,000;0,00" +
                  files2 + supplier2 + "Cancelamentos;0;0,000;0,00" + files2 + supplier2 + "Devoluções;0;0,000;0,00" +
                  files2);

    // a failed integration is one row with its message and no figures; the file is replaced
    sessiontest::SqliteExec(database,
                            "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = null "
                            "where id_integracao_neogrid = 2; delete from korax_mat__fornecedor");
    // The supplier was deleted just before, so its name is empty while the code 500 remains. The
    // status is 1, yet the totals are written, because the run did have an outcome to report.
    EXPECT_EQ(Run({"--de", "2024-07-01", "--ate", "2024-07-31", "--integracao", "2", "--totais", csv.string()}), 1);
    // Everything from the operation to the last file column is empty. The message is quoted
    // because it contains a ";" of its own.
    EXPECT_EQ(GenerationFixture::ReadFile(csv),
              kCsvHeader +
                  "2;123;500;;;NeoGrid;2024-07-01;2024-07-31;;;;;;;;;;;;;;;;"
                  "\"Erro: A integração não tem pasta de arquivos (integracao_neogrid_caminho vazio); "
                  "o arquivo 12_ACC_CADPROD_20240731.txt não foi gravado\"\r\n");
}

// A bad path for the totals must be found before the generation, or the files would be delivered
// and the run then fail to record its figures.
TEST_F(GenerateCommand, RefusesATotalsPathThatCannotTakeTheFileBeforeTheRun) {
    std::filesystem::create_directories(dir.File("pasta"));
    const auto readOnly = dir.File("somente-leitura.csv");
    std::ofstream(readOnly) << "anterior";
    // Leaves the owner only the right to read, so the file exists and is an ordinary one but
    // cannot be replaced by writing to it.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    struct Case {
        const char* name;
        std::string path;
        const char* says;
    };
    // The device is a path that could be opened for writing, so it has to be refused for its kind
    // and not for a failed opening.
    for (const Case& c : std::vector<Case>{
             {"empty", "", "--totais espera o caminho"},
             {"a folder", dir.File("pasta").string(), "é uma pasta"},
             {"a missing folder", dir.File("nao-existe/totais.csv").string(), "Não foi possível criar o arquivo"},
             {"a device", "/dev/null", "não é um arquivo comum"},
         }) {
        try {
            Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--totais", c.path});
            ADD_FAILURE() << c.name << ": aceito";
        } catch (const app::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
    }
    // root may write anything: the refusal of a file without permission is only seen by other users
    if (::geteuid() != 0) {
        EXPECT_THROW(Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--totais", readOnly.string()}),
                     app::UsageError);
    }
    // No history row after all the refusals shows that none of them reached the generation.
    EXPECT_EQ(HistoryCount(), "N\n0\n");
    EXPECT_TRUE(GenerationFixture::FilesIn(dir.File("out1")).empty());
    // Nothing may have been created inside the folder that was given as the file.
    EXPECT_TRUE(GenerationFixture::FilesIn(dir.File("pasta")).empty());
}

}  // namespace generationtest
