// integracao-neogrid gerar, run as the program runs it.
#include <gtest/gtest.h>

#include <sstream>

#include "Commands.h"
#include "ErpTestDatabase.h"
#include "GenerationFixture.h"
#include "TempDir.h"

namespace generationtest {

namespace {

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
    for (const Case& c : std::vector<Case>{
             {"no period", {}, "informe o período"},
             {"no end", {"--de", "2024-06-01"}, "informe o período"},
             {"not AAAA-MM-DD", {"--de", "01/06/2024", "--ate", "2024-06-30"}, "--de espera uma data AAAA-MM-DD"},
             {"impossible date", {"--de", "2024-06-01", "--ate", "2024-02-30"}, "--ate: data inexistente"},
             {"year 0, which Oracle refuses", {"--de", "0000-01-01", "--ate", "2024-06-30"}, "--de: data inexistente '0000-01-01' (ORA-01841"},
             {"start after end", {"--de", "2024-07-01", "--ate", "2024-06-30"}, "é posterior à data final"},
             {"unknown option", {"--de", "2024-06-01", "--ate", "2024-06-30", "--resumido"}, "opção desconhecida"},
             {"bad integration", {"--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "-1"}, "--integracao"},
         }) {
        try {
            Run(c.args);
            ADD_FAILURE() << c.name << ": aceito";
        } catch (const app::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
        }
    }
    EXPECT_EQ(HistoryCount(), "N\n0\n");
    EXPECT_TRUE(GenerationFixture::FilesIn(dir.File("out1")).empty());
}

TEST_F(GenerateCommand, PrintsOneLinePerIntegrationAndTellsFailures) {
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "1", "--resumo"}), 0) << err;
    EXPECT_EQ(out.rfind("Integração 1 | empresa 7 | layout N | Ok | ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("07_ACC_SELLOUT_20240630.txt (16 linhas)"), std::string::npos) << out;
    EXPECT_NE(out.find("07_ACC_SELLOUTALL_20240630.txt (6 linhas)"), std::string::npos) << out;
    EXPECT_EQ(err, "");  // no progress when standard error is not a terminal

    // integration 2 loses its folder: the run goes on, reports it and ends with 1
    sessiontest::SqliteExec(database, "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = null "
                                      "where id_integracao_neogrid = 2");
    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30"}), 1);
    EXPECT_NE(out.find("Integração 1 | empresa 7 | layout N | Ok"), std::string::npos) << out;
    EXPECT_NE(out.find("Integração 2 | empresa 123 | layout N | Erro: A integração não tem pasta de arquivos"),
              std::string::npos)
        << out;
    EXPECT_EQ(HistoryCount(), "N\n3\n");

    EXPECT_EQ(Run({"--de", "2024-06-01", "--ate", "2024-06-30", "--integracao", "3"}), 0);
    EXPECT_EQ(out, "Nenhuma integração ativa com produtos com o identificador 3; nenhum arquivo gerado\n");
}

}  // namespace generationtest
