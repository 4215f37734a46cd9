// The generation on the ERP's Oracle, through unixODBC and the test driver
// that answers as Oracle: Oracle receives the module's statements exactly as
// their .sql files are written (markers aside) and the session's set-up as
// Oracle's own statements, and the files are the expected ones byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "DatabaseText.h"
#include "ErpEngine.h"
#include "GenerationFixture.h"
#include "OdbcParameters.h"
#include "OracleTestDriver.h"
#include "Settings.h"
#include "Statements.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generationtest {

namespace {

// The generation's statements as the driver receives them: each as written,
// its markers made "?".
std::set<std::string> GenerationStatementsAsSent() {
    namespace s = generation::statements;
    std::set<std::string> sent;
    for (const std::string& text : {s::Q_EmpresaSelecionada(),
                                    s::Q_historico(),
                                    s::Q_Cabecalho(),
                                    s::Q_CabecalhoMovimento(),
                                    s::Q_Fim(),
                                    s::Q_Produto(),
                                    s::Q_CDS(),
                                    s::Q_PosicaoEstoque(),
                                    s::Q_Vendas(),
                                    s::Q_Clientes(),
                                    s::Q_ResumoVendas(),
                                    s::Q_MTrixv11CabecalhoVenda(),
                                    s::Q_MTrixv11MovimentoVenda(),
                                    s::Q_MTrixv11CabecalhoEstoque(),
                                    s::Q_MTrixv11MovimentoEstoque(),
                                    s::Q_MTrixv11CabecalhoClientes(),
                                    s::Q_MTrixv11MovimentoClientes(),
                                    s::Q_MTrixv11CabecalhoForcaVendas(),
                                    s::Q_MTrixv11MovimentoForcaVendas(),
                                    s::Q_MTrixv11CabecalhoProduto(),
                                    s::Q_MTrixv11IdentificacaoProduto(),
                                    s::Q_MTrixv11MovimentoProduto()})
        sent.insert(data::PrepareForOdbc(text).sql);
    return sent;
}

class OracleGeneration : public GenerationFixture, public ::testing::WithParamInterface<const char*> {
protected:
    std::filesystem::path FixtureScript() const override { return DataFolder() / GetParam() / "fixture.sql"; }

    void SetUp() override {
        GenerationFixture::SetUp();
        testsupport::RegisterOracleTestDriver(dir.Path());
        log = dir.File("recebidos.log");
        library = std::make_unique<session::TGlobal_Library>(erp::CreateErpEngine(), dir.Path());
        session::Global_Library = library.get();
        data::Connection& connection = library->DBXConnection();
        connection.SetDatabase(
            data::DatabaseText::Read(std::string(data::DatabaseText::kOdbcPrefix) +
                                     testsupport::OracleTestSource(database, log, "2024-07-01 09:15:00")));
        connection.SetUserName("KORAX$ADMIN");
        connection.SetPassword(kAdminPassword);
        connection.Params().Set("DEFAULT COMPANY", "0");
        connection.Open();
    }

    std::filesystem::path Expected(const char* integration) const {
        return DataFolder() / GetParam() / "expected" / integration;
    }

    std::filesystem::path log;
};

TEST_P(OracleGeneration, WritesTheExpectedFilesFromTheStatementsAsWritten) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(library->DBXConnection(), &listener);
    dataModule.SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 20, 5); });
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), false, true);
    for (const auto& outcome : dataModule.Outcomes()) EXPECT_TRUE(outcome.Succeeded()) << outcome.message;

    ExpectSameFiles(Expected("integracao1"), out1);
    ExpectSameFiles(Expected("integracao2"), out2);
    // Each integration's history row, its dates bound through the driver.
    const std::string history = History();
    for (const std::string& folder : {out1.string(), out2.string() + "/"})
        EXPECT_NE(history.find("|20240601|20240630|0|" + folder + "||20240701092005\n"), std::string::npos) << history;

    const auto received = testsupport::RecordedStatements(log);
    // The session's set-up, as Oracle's own statements and blocks.
    const std::vector<std::string> setUp = {"SET ROLE KORAX_USER IDENTIFIED BY \"PAPEL-GERACAO\"",
                                            "BEGIN KORAX.SET_NLS_PARAMETERS; END;",
                                            "BEGIN KORAX.PKG_KORAX.SET_EMPRESA(?); END;"};
    ASSERT_GE(received.size(), setUp.size());
    EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + 3), setUp);
    // Every statement of the run reaches Oracle as its file is written.
    std::set<std::string> asWritten = GenerationStatementsAsSent();
    // The statements the run's data sets make: the history row's key, and its row stored.
    asWritten.insert("SELECT korax_ven.sq_historico_neogrid.NEXTVAL SEQUENCIAL FROM DUAL");
    asWritten.insert(
        "INSERT INTO korax_ven.historico_neogrid (id_historico_neogrid, id_integracao_neogrid, codigo_empresa, "
        "data_integracao, data_inicial, data_final, automatico, caminho_arquivos) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    std::set<std::string> other;
    for (auto text = received.begin() + 3; text != received.end(); ++text)
        if (!asWritten.contains(*text) && std::find(setUp.begin(), setUp.end(), *text) == setUp.end())
            other.insert(*text);
    EXPECT_EQ(other, std::set<std::string>{});

    // The role's password reached Oracle in its SET ROLE and nothing the module wrote.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        if (!entry.is_regular_file() || entry.path() == log || entry.path().filename() == session::Settings::kFileName)
            continue;
        EXPECT_EQ(ReadFile(entry.path()).find("PAPEL-GERACAO"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OracleGeneration, ::testing::Values(".", "mtrix"),
                         [](const auto& fixture) { return std::string(fixture.param) == "." ? "NeoGrid" : "Mtrix"; });

}  // namespace

}  // namespace generationtest
