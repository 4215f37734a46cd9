// The program with the ERP's server named as an ODBC data source ("odbc:"
// and a connection string): `gerar` writes the golden files, and a data
// source that cannot be used is refused clearly (exit 2), never showing a
// password.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GenerationFixture.h"
#include "PgCluster.h"
#include "Settings.h"

namespace generationtest {

namespace {

struct Outcome {
    int status = 0;
    std::string out, err;
};

// Runs the real program as a child process against the fixture's database, so exit status and
// printed text are checked as a user would get them.
class OdbcProgram : public GenerationFixture {
protected:
    // The program run with `args`; with `frozenClock`, under faketime with the wall clock frozen there.
    Outcome Run(const std::vector<std::string>& args, const char* frozenClock = nullptr) {
        const std::string log = dir.File("programa.out").string();
        // The variable is unset so that a value in the developer's own environment can't reach the
        // child. Errors go to a file of their own, which keeps the two streams apart in Outcome.
        testsupport::ChildSetup setup{.unset = {"INTEGRACAO_NEOGRID_CONFIG"}, .errors = dir.File("programa.err")};
        std::string program = PROGRAM;
        std::vector<std::string> command = args;
        if (frozenClock) {
            // faketime works by preloading a library, and AddressSanitizer stops a program when
            // its runtime isn't loaded first; the added option turns that check off. It is
            // appended after the caller's options, so those stay in force. DONT_FAKE_MONOTONIC
            // leaves the monotonic clock running, so waits measured on it still end while the wall
            // clock stands still.
            const char* asan = getenv("ASAN_OPTIONS");
            setup.environment = {{"DONT_FAKE_MONOTONIC", "1"},
                                 {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}};
            // The arguments {"gerar", ...} become {"-f", "2024-07-01 09:20:05", PROGRAM, "gerar",
            // ...}, and faketime then starts the program itself.
            command.insert(command.begin(), {"-f", frozenClock, PROGRAM});
            program = "faketime";
        }
        testsupport::ChildProcess child(program, command, log, setup);
        Outcome outcome;
        // The output is read only after the child has ended, so both texts are complete.
        outcome.status = child.Wait();
        outcome.out = child.Log();
        outcome.err = child.Errors();
        return outcome;
    }
    std::string SettingsFile() const { return dir.File(session::Settings::kFileName).string(); }
};

TEST_F(OdbcProgram, GerarThroughTheDataSourceWritesTheGoldenFiles) {
    // Without this check, a fixture that handed out another kind of connection would let the test
    // pass without touching ODBC.
    ASSERT_TRUE(ModuleDatabase().starts_with("odbc:DRIVER={PostgreSQL Unicode};")) << ModuleDatabase();
    // The frozen clock is what makes the 20240701092005 in the history rows below predictable.
    const Outcome run = Run({"gerar", ModuleDatabase(), "--config", SettingsFile(), "--de", "2024-06-01", "--ate",
                             "2024-06-30", "--resumo"},
                            "2024-07-01 09:20:05");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ExpectSameFiles(DataFolder() / "expected" / "integracao1", out1);
    ExpectSameFiles(DataFolder() / "expected" / "integracao2", out2);
    // the run's rows, automatic, as through libpq
    EXPECT_EQ(History(),
              "H\n"
              "1|7|20240601|20240630|1|" +
                  out1.string() +
                  "||20240701092005\n"
                  "2|123|20240601|20240630|1|" +
                  out2.string() + "/||20240701092005\n");

    // historico and sql read the same database through the data source
    const Outcome history = Run({"historico", ModuleDatabase(), "--config", SettingsFile()});
    EXPECT_EQ(history.status, 0) << history.err;
    // The two runs are the two history rows just checked, both with an empty message.
    EXPECT_NE(history.out.find("2 execuções: 2 Ok"), std::string::npos) << history.out;
    // No settings file is passed here, so the user is named in the connection string itself.
    const Outcome sql = Run({"sql", ModuleDatabase() + ";UID=" + testsupport::PgCluster::kSuperuser,
                             "select count(*) runs from korax_ven.historico_neogrid"});
    EXPECT_EQ(sql.status, 0) << sql.err;
    EXPECT_NE(sql.out.find('2'), std::string::npos) << sql.out;
}

TEST_F(OdbcProgram, ADataSourceThatCannotBeUsedIsRefusedWithoutItsPassword) {
    // A settings file whose administrator password the server refuses.
    const std::filesystem::path wrongSettings = dir.File("senha-errada.ini");
    {
        // Copies the settings line by line and changes only the password, so a refusal can come
        // from nothing else. The enclosing block closes both streams, which flushes the copy
        // before the program reads it.
        std::ifstream in(SettingsFile());
        std::ofstream out(wrongSettings);
        for (std::string line; std::getline(in, line);)
            out << (line.starts_with("senha_padrao=") ? "senha_padrao=SENHA-ERRADA-ODBC" : line) << '\n';
    }
    std::filesystem::permissions(wrongSettings,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string source = ModuleDatabase();
    struct Case {
        const char* why;
        std::string text;
        std::string settings;
        const char* expected;
    };
    // Each case pairs one bad input with a piece of the message it must produce. In the stray ';'
    // case the parts are DRIVER, Servername and then x, hence "parte 3". The last case expects the
    // password's key to be shown with its value masked.
    const Case cases[] = {
        {"a driver odbcinst.ini does not know", "odbc:DRIVER={Driver Que Nao Existe};Database=erp", SettingsFile(),
         "Não foi possível conectar à fonte de dados ODBC DRIVER={Driver Que Nao Existe};Database=erp"},
        {"a data source odbc.ini does not know", "odbc:FONTE_QUE_NAO_EXISTE", SettingsFile(),
         "a fonte de dados (DSN) não está em odbc.ini"},
        {"a password the server refuses", source, wrongSettings.string(), "ORA-01017"},
        {"a stray ';'", "odbc:DRIVER={PostgreSQL Unicode};Servername=/tmp;x;Database=erp", SettingsFile(),
         "a parte 3 ('x') não tem '='"},
        {"a brace left open", "odbc:DRIVER={PostgreSQL Unicode;Database=erp", SettingsFile(), "não se fecha com '}'"},
        {"a brace inside a plain value", "odbc:DSN=er}p", SettingsFile(), "tem chaves fora do lugar"},
        {"a password in the text", source + ";PWD=SENHA-NO-TEXTO", SettingsFile(), "PWD=***"},
    };
    for (const auto& c : cases) {
        // Both commands open the data source, so each must refuse it in the same way.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"gerar", c.text, "--config", c.settings, "--de", "2024-06-01", "--ate",
                                       "2024-06-30"},
              std::vector<std::string>{"historico", c.text, "--config", c.settings}}) {
            const Outcome outcome = Run(args);
            // The streams are joined so that a password printed on either one is found.
            const std::string said = outcome.out + outcome.err;
            EXPECT_EQ(outcome.status, 2) << c.why << " (" << args[0] << "): " << said;
            EXPECT_NE(said.find(c.expected), std::string::npos) << c.why << " (" << args[0] << "): " << said;
            // All three passwords are looked for in every case, not just in the case that supplies
            // them.
            for (const char* secret : {"SENHA-ERRADA-ODBC", "SENHA-NO-TEXTO", kAdminPassword})
                EXPECT_EQ(said.find(secret), std::string::npos) << c.why << " (" << args[0] << "): " << said;
        }
    }
    // Nothing ran: no history row, no file.
    EXPECT_EQ(History(), "H\n");
    // gerar was given a period but no integration, as in the golden run above, so a run that got
    // through would have left files here.
    EXPECT_TRUE(FilesIn(out1).empty());
}

}  // namespace

}  // namespace generationtest
