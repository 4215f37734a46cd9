// The NeoGrid files of the fixture, byte for byte against the expected files
// kept beside it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "FileChecker.h"
#include "FileKinds.h"
#include "GenerationFixture.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generationtest {

namespace {

using GoldenFiles = GenerationFixture;

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> FilesAndBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& name : GenerationFixture::FilesIn(folder))
        files[name] = GenerationFixture::ReadFile(folder / name);
    return files;
}

}  // namespace

TEST_F(GoldenFiles, EveryActiveIntegrationWithSummary) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 20, 5); });
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), false, true);

    ExpectSameFiles(DataFolder() / "expected" / "integracao1", out1);
    ExpectSameFiles(DataFolder() / "expected" / "integracao2", out2);
    // integrations 3 (inactive) and 4 (no products) are not selected
    EXPECT_EQ(History(),
              "H\n"
              "1|7|20240601|20240630|0|" +
                  out1.string() +
                  "||20240701092005\n"
                  "2|123|20240601|20240630|0|" +
                  out2.string() + "/||20240701092005\n");
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].kind, generation::MessageKind::Information);
    EXPECT_EQ(listener.messages[0].text, "Arquivos gerados com sucesso!");
}

TEST_F(GoldenFiles, TimeOfDayOfThePeriodIsIgnored) {
    // the period's days are bound without their time of day
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1) + 0.75, Date(2024, 6, 30) + 0.9, true, true);
    ExpectSameFiles(DataFolder() / "expected" / "integracao1", out1);
}

// Planner statistics change SQLite's plans, never the files: rows that tie on
// a file's ordering (items of one invoice, a customer's invoices of one day)
// come in the same order either way. Runs both fixtures' integrations, then
// again after ANALYZE, and compares the bytes, and both runs with the
// expected files.
class SameFilesAfterAnalyze : public GenerationFixture, public ::testing::WithParamInterface<const char*> {
protected:
    std::filesystem::path FixtureScript() const override { return DataFolder() / GetParam() / "fixture.sql"; }

    // Rows of the planner's statistics in the fixture database.
    int StatisticsRows() const {
#ifdef GENERATION_TESTS_ON_POSTGRES
        const std::string counted = Select(
            "select count(*) n from pg_catalog.pg_statistic s, pg_catalog.pg_class c "
            "where c.oid = s.starelid and c.relname = 'item_nota'");
        return std::atoi(counted.substr(counted.find('\n') + 1).c_str());
#else
        sqlite3* db = nullptr;
        sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        int rows = -1;
        if (sqlite3_prepare_v2(db, "select count(*) from sqlite_stat1", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
#endif
    }

    std::pair<std::map<std::string, std::string>, std::map<std::string, std::string>> Run() {
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
        dataModule.SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 20, 5); });
        dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), false, true);
        for (const auto& outcome : dataModule.Outcomes()) EXPECT_TRUE(outcome.Succeeded()) << outcome.message;
        auto files = std::make_pair(FilesAndBytes(out1), FilesAndBytes(out2));
        for (const auto& folder : {out1, out2})
            for (const auto& name : FilesIn(folder)) std::filesystem::remove(folder / name);
        return files;
    }
};

TEST_P(SameFilesAfterAnalyze, BothFixtures) {
    const auto before = Run();
    Exec("ANALYZE");
    ASSERT_GT(StatisticsRows(), 0) << "ANALYZE não gravou estatísticas";
    const auto after = Run();

    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.second, before.second);
    for (const auto& [files, integration] : {std::pair{&after.first, "integracao1"}, {&after.second, "integracao2"}})
        EXPECT_EQ(*files, FilesAndBytes(DataFolder() / GetParam() / "expected" / integration)) << integration;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SameFilesAfterAnalyze, ::testing::Values(".", "mtrix"),
                         [](const auto& fixture) { return std::string(fixture.param) == "." ? "NeoGrid" : "Mtrix"; });

class MtrixGoldenFiles : public GenerationFixture {
protected:
    std::filesystem::path FixtureScript() const override { return DataFolder() / "mtrix" / "fixture.sql"; }
};

TEST_F(MtrixGoldenFiles, EveryActiveIntegration) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), false, true);
    for (const auto& outcome : dataModule.Outcomes()) EXPECT_TRUE(outcome.Succeeded()) << outcome.message;

    ExpectSameFiles(DataFolder() / "mtrix" / "expected" / "integracao1", out1);
    ExpectSameFiles(DataFolder() / "mtrix" / "expected" / "integracao2", out2);
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_EQ(listener.messages[0].text, "Arquivos gerados com sucesso!");
}

TEST_F(MtrixGoldenFiles, ValueBeyondItsFieldFailsTheIntegration) {
    // 120 units at 100000.00: more than the unit price's five integer digits
    Exec("update korax_nfe__item_nota set total_item = 12000000 where id_nota_fiscal = 101");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);

    // VENDAS is the first file: nothing of this integration is written
    EXPECT_TRUE(FilesIn(out1).empty());
    const std::string message = dataModule.Outcomes().at(0).message;
    EXPECT_TRUE(
        message.starts_with("Erro: arquivo VENDAS (VENDASTST0107202409150033300.TXT), consulta "
                            "Q_MTrixv11MovimentoVenda: nota 11001, produto 7891000000014:"))
        << message;
    EXPECT_NE(message.find("o campo valor_unitario não comporta o valor 100000 (de 0.00 a 99999.99)"),
              std::string::npos)
        << message;
}

TEST_F(MtrixGoldenFiles, ASemicolonInAValueLeavesTheRecordAndTheCheckerPassesTheFiles) {
    // the supplier's name goes into every PRODUTOS record
    Exec("update korax_mat__fornecedor set razao_social = 'Fornecedor; Irmaos;'");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    const auto& outcome = dataModule.Outcomes().at(0);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.message;
    ASSERT_EQ(outcome.files.size(), 5u);
    for (const auto& file : outcome.files) {
        const std::string name = file.path.filename().string();
        SCOPED_TRACE(name);
        std::vector<std::string> faults;
        const auto summary = verification::CheckExchangeFile(
            file.path, *verification::KindOfFile(name),
            [&](const verification::Fault& fault) { faults.push_back(verification::FaultText(name, fault)); });
        EXPECT_EQ(faults, std::vector<std::string>{});
        EXPECT_EQ(summary.faults, 0);
        EXPECT_EQ(ReadFile(file.path).find(';'), std::string::npos);
    }
    const auto produtos = std::find_if(outcome.files.begin(), outcome.files.end(), [](const auto& file) {
        return file.path.filename().string().starts_with("PRODUTOS");
    });
    ASSERT_NE(produtos, outcome.files.end());
    // the value keeps its field's width (30): a blank for each ";" at the field's end
    EXPECT_NE(ReadFile(produtos->path).find("Fornecedor Irmaos" + std::string(13, ' ')), std::string::npos);
}

}  // namespace generationtest
