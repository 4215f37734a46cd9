// integracao-neogrid verificar: what it prints and its exit status, in the
// process and as the program, over the golden files and a demo run's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "Commands.h"
#include "DamageHelpers.h"
#include "TempDir.h"

namespace verificationtest {

namespace {

// These paths are built during static initialization, so GoldenFolder() must not depend on a
// global that another source file initializes at run time.
const std::filesystem::path kNeoGrid1 = GoldenFolder() / "expected" / "integracao1";
const std::filesystem::path kMtrix1 = GoldenFolder() / "mtrix" / "expected" / "integracao1";

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and
// empty output.
class VerifyCommand : public ::testing::Test {
protected:
    // Each call replaces out and err, so a test must check them before it runs the command again.
    // If the command throws, both keep their earlier values.
    int Run(const std::vector<std::string>& args) {
        std::ostringstream outStream, errStream;
        const int status = app::VerifyCommand(args, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }

    // A copy of a golden file in the test's folder, damaged by `damage`.
    std::string Damaged(const std::filesystem::path& good, const Damage& damage) {
        std::string bytes = ReadBytes(good);
        damage(bytes);
        // The copy keeps the golden file's name because the command finds the kind from the name.
        // Damaging the same file twice in one test would overwrite the first copy.
        const std::filesystem::path copy = dir.File(good.filename().string());
        // Binary mode keeps the CR LF bytes as they are on every platform. The temporary stream
        // closes at the end of the statement, so the file is complete before its path is returned.
        std::ofstream(copy, std::ios::binary) << bytes;
        return copy.string();
    }

    testsupport::TempDir dir;
    std::string out, err;
};

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    // Directory iteration has no specified order; sorting makes the arguments, and so the report,
    // the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// The program run with `args`, its output and errors in `log`; its exit status.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& log) {
    // Waiting for the program to end is what lets callers read the log straight afterwards.
    return testsupport::ChildProcess(PROGRAM, args, log).Wait();
}

}  // namespace

TEST_F(VerifyCommand, GoodFilesPassWithTheirVerdicts) {
    std::vector<std::string> files = FilesIn(kNeoGrid1);
    const std::vector<std::string> mtrix = FilesIn(kMtrix1);
    files.insert(files.end(), mtrix.begin(), mtrix.end());
    EXPECT_EQ(Run(files), 0) << out << err;
    EXPECT_EQ(err, "");
    EXPECT_NE(out.find(kNeoGrid1.string() + "/07_ACC_CADPROD_20240630.txt: ok — CADPROD (NeoGrid), 7 linhas; "
                                            "4 códigos de barras são o código do produto (sem EAN)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(kMtrix1.string() + "/VENDASTST0107202409150033300.TXT: ok — VENDAS (Mtrix), 10 linhas; "),
              std::string::npos)
        << out;
    // The files of both layouts go in one call, so a single closing line must count them together.
    EXPECT_TRUE(out.ends_with("11 arquivos: 11 sem falhas, 0 com falhas\n")) << out;
}

TEST_F(VerifyCommand, AFaultIsOneLineAndTheExitStatusOne) {
    const std::string damaged = Damaged(kNeoGrid1 / "07_ACC_SELLOUT_20240630.txt", SetField(2, 8, "13.50"));
    EXPECT_EQ(Run({damaged, (kNeoGrid1 / "07_ACC_PDVS_20240630.txt").string()}), 1) << out << err;
    // The whole output is compared, which fixes its order: a file's faults, then its verdict, then
    // the next file, and the totals last.
    EXPECT_EQ(out, damaged + ":2: campo valor_total_item (8º campo): não é um número inteiro: \"13.50\"\n" + damaged +
                       ": 1 falha — SELLOUT (NeoGrid), 16 linhas; 8 códigos de barras são o código do produto (sem "
                       "EAN)\n" +
                       (kNeoGrid1 / "07_ACC_PDVS_20240630.txt").string() +
                       ": ok — PDVS (NeoGrid), 7 linhas\n"
                       "2 arquivos: 1 sem falhas, 1 com falhas\n");
}

TEST_F(VerifyCommand, ShowsAtMostTheFaultsAskedFor) {
    const std::string damaged = Damaged(kNeoGrid1 / "07_ACC_SELLOUT_20240630.txt", [](std::string& bytes) {
        SetField(2, 8, "13.50")(bytes);
        SetField(3, 8, "13.50")(bytes);
        SetField(4, 8, "13.50")(bytes);
    });
    EXPECT_EQ(Run({damaged, "--max-falhas", "1"}), 1);
    // With a limit of 1, the first fault is shown and 3 - 1 = 2 are announced as hidden, while the
    // verdict still counts all 3. A single file gets no line of totals.
    EXPECT_EQ(out, damaged + ":2: campo valor_total_item (8º campo): não é um número inteiro: \"13.50\"\n" + damaged +
                       ": mais 2 falhas não mostradas (--max-falhas 0 mostra todas)\n" + damaged +
                       ": 3 falhas — SELLOUT (NeoGrid), 16 linhas; 8 códigos de barras são o código do produto (sem "
                       "EAN)\n");
    EXPECT_EQ(Run({damaged, "--max-falhas", "0"}), 1);
    // Zero lifts the limit: three fault lines and the verdict make four, with no line about hidden
    // faults.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
}

TEST_F(VerifyCommand, UnreadableAndUnknownFilesGiveTwoAndTheOthersAreStillChecked) {
    const std::string good = (kNeoGrid1 / "07_ACC_CADSITE_20240630.txt").string();
    const std::string unknown = dir.File("relatorio.txt").string();
    // This file exists and can be read, so only its name can be the reason it is refused.
    std::ofstream(unknown) << "H\r\n";
    const std::string missing = dir.File("07_ACC_SELLOUT_20240630.txt").string();
    // A folder named like a Mtrix file gets past the name lookup, so the command has to notice for
    // itself that it is not a file.
    std::filesystem::create_directory(dir.File("VENDAS0107202409150033300.TXT"));
    const std::string folder = dir.File("VENDAS0107202409150033300.TXT").string();
    const std::string damaged = Damaged(kNeoGrid1 / "07_ACC_PDVS_20240630.txt", SetField(3, 2, "1"));

    // The files that cannot be checked are mixed with the good and the damaged one, to show that
    // none of them stops the run. Status 2 wins over the 1 that the damaged file alone would give.
    EXPECT_EQ(Run({unknown, good, missing, folder, damaged}), 2);
    EXPECT_EQ(err, "Erro: " + unknown +
                       ": tipo de arquivo desconhecido pelo nome; os nomes conhecidos são "
                       "NN_ACC_{CADPROD|CADSITE|POSESTQ|SELLOUT|PDVS|SELLOUTALL}_AAAAMMDD.txt (NeoGrid) ou "
                       "{VENDAS|ESTOQUE|CLIENTES|FORCAVENDAS|PRODUTOS}<sigla><DDMMAAAAHHMISS><SSSSS>.TXT (Mtrix)\n"
                       "Erro: não foi possível ler " +
                       missing + ": No such file or directory\nErro: não foi possível ler " + folder +
                       ": é uma pasta\n");
    EXPECT_NE(out.find(good + ": ok — CADSITE (NeoGrid), 3 linhas\n"), std::string::npos) << out;
    EXPECT_NE(out.find(damaged + ": 1 falha — PDVS (NeoGrid), 7 linhas\n"), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("5 arquivos: 1 sem falhas, 1 com falhas, 3 não verificados\n")) << out;
}

// The cases are no arguments, an option without a file, a negative limit and an unknown option.
// Called in the process, the command throws; the program test below sees the missing files as exit
// status 2.
TEST_F(VerifyCommand, RefusesWrongArguments) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--max-falhas", "1"}, {"a.txt", "--max-falhas", "-1"}, {"a.txt", "--todas"}}) {
        // The last argument labels the failing case; the empty list needs its own label because
        // back() on an empty vector is undefined.
        EXPECT_THROW(Run(args), app::UsageError) << (args.empty() ? "(nada)" : args.back());
    }
}

TEST_F(VerifyCommand, TheProgramsExitStatus) {
    const std::string good = (kMtrix1 / "PRODUTOSTST0107202409150033300.TXT").string();
    // Eight characters from position 12 fill positions 12 to 19, the range the fault names. June
    // has 30 days, so 20240631 has the right form and still is no date.
    const std::string damaged =
        Damaged(kMtrix1 / "PRODUTOSTST0107202409150033300.TXT", SetCharacters(1, 12, "20240631"));
    const std::filesystem::path log = dir.File("log");
    EXPECT_EQ(RunProgram({"verificar", good}, log), 0) << ReadBytes(log);
    EXPECT_EQ(RunProgram({"verificar", good, damaged}, log), 1) << ReadBytes(log);
    EXPECT_NE(ReadBytes(log).find(damaged + ":1: campo data_cadastro (posições 12-19): data inexistente (AAAAMMDD): "
                                            "\"20240631\"\n"),
              std::string::npos)
        << ReadBytes(log);
    // The good file does not soften the result: one file that cannot be checked is enough for
    // status 2.
    EXPECT_EQ(RunProgram({"verificar", good, dir.File("nada.txt").string()}, log), 2) << ReadBytes(log);
    EXPECT_EQ(RunProgram({"verificar"}, log), 2) << ReadBytes(log);
    EXPECT_NE(ReadBytes(log).find("integracao-neogrid verificar: informe um ou mais arquivos"), std::string::npos)
        << ReadBytes(log);
}

// The files a demo run writes, every integration of both layouts, pass.
TEST_F(VerifyCommand, TheDemoFilesPass) {
    const std::filesystem::path log = dir.File("demo.log");
    // The rest of the test reads what this run writes, so it stops here if the demo fails.
    ASSERT_EQ(RunProgram({"demo", dir.File("demo").string()}, log), 0) << ReadBytes(log);
    std::vector<std::string> files = FilesIn(dir.File("demo") / "arquivos");
    ASSERT_EQ(files.size(), 17u) << ReadBytes(log);  // two NeoGrid integrations of six files, a Mtrix one of five
    // The subcommand has to come first, and it is added only after the size check so that it is
    // not counted as a file.
    files.insert(files.begin(), "verificar");
    EXPECT_EQ(RunProgram(files, log), 0) << ReadBytes(log);
    const std::string report = ReadBytes(log);
    EXPECT_TRUE(report.ends_with("17 arquivos: 17 sem falhas, 0 com falhas\n")) << report;
    // Seventeen verdicts and the totals make 18 lines. The log path is the one the demo run used,
    // so the count also needs the log to hold this run's output alone.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 18) << report;
}

}  // namespace verificationtest
