// The run's history rows, on the embedded database and on the server: each
// integration's row holds its own outcome, a failure's message is one short
// line, and appending a row reads none of the rows already there.
#include <gtest/gtest.h>

#include <algorithm>

#include "GenerationFixture.h"
#include "Query.h"
#include "Statements.h"
#include "U_IntegracaoNeoGridDataModule.h"
#include "Value.h"

namespace generationtest {

namespace {

using HistoryRows = GenerationFixture;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string Row(const generation::IntegrationOutcome& outcome, const std::string& when) {
    return std::to_string(outcome.id) + "|" + data::NumberToText(outcome.company) + "|20240601|20240630|1|" +
           outcome.folder + "|" + outcome.message + "|" + when;
}

}  // namespace

TEST_F(HistoryRows, MixedRunRecordsEachIntegrationsOwnOutcome) {
    // In the order of their companies: 1 (company 7) fails, 3 (company 8) succeeds,
    // 4 (company 50) fails, 2 (company 123) succeeds.
    const std::string missing = dir.File("nao-existe").string();
    const auto out3 = dir.File("out3");
    std::filesystem::create_directories(out3);
    Exec(
        "insert into korax_fis__empresa (codigo_empresa, razao_social, cgc) values (50, 'Empresa Cinquenta Ltda', "
        "'22.222.222/0001-22');"
        "insert into korax_ven__produto_neogrid (id_produto_neogrid, id_integracao_neogrid, codigo_empresa, "
        "sequencial_produto, integracao_ativa) values (9, 4, 50, 1, 1);"
        "update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" +
        missing +
        "' where id_integracao_neogrid in (1, 4);"
        "update korax_ven__integracao_neogrid set codigo_empresa = 50 where id_integracao_neogrid = 4;"
        "update korax_ven__integracao_neogrid set ativo = 1, codigo_empresa = 8, integracao_neogrid_caminho = '" +
        out3.string() + "' where id_integracao_neogrid = 3;");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 20, 5); });
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), true, false);

    const auto& outcomes = dataModule.Outcomes();
    std::vector<int> ids;
    ids.reserve(outcomes.size());
    for (const auto& outcome : outcomes) ids.push_back(outcome.id);
    ASSERT_EQ(ids, (std::vector<int>{1, 3, 4, 2}));
    for (const int failed : {0, 2}) {
        EXPECT_TRUE(outcomes[failed].message.starts_with("Erro: ")) << outcomes[failed].message;
        EXPECT_NE(outcomes[failed].message.find(missing), std::string::npos) << outcomes[failed].message;
    }
    for (const int succeeded : {1, 3}) {
        EXPECT_TRUE(outcomes[succeeded].Succeeded()) << outcomes[succeeded].message;
        EXPECT_FALSE(outcomes[succeeded].files.empty());
    }
    // every row says what its own integration came to
    std::vector<std::string> expected = {"H"};
    for (const auto& outcome : outcomes) expected.push_back(Row(outcome, "20240701092005"));
    EXPECT_EQ(Lines(History()), expected);
}

TEST_F(HistoryRows, FailureIsOneLineWithoutTheStatementText) {
    struct Case {
        const char* name;
        const char* breaks;  // SQL run on the fixture, kept for the cases after it
        std::string says;    // the integration's message starts so
    };
    for (const Case& c : std::vector<Case>{
             {"a table the sell-out reads", "alter table korax_nfe__item_nota rename to item_nota_fora",
              "Erro: arquivo SELLOUT (07_ACC_SELLOUT_20240630.txt), consulta Q_Vendas: ORA-00942"},
             {"a table the catalogue reads, the first file",
              "alter table korax_ven__produto_ean rename to produto_ean_fora",
              "Erro: arquivo CADPROD (07_ACC_CADPROD_20240630.txt), consulta Q_Produto: ORA-00942"},
         }) {
        SCOPED_TRACE(c.name);
        Exec(std::string(c.breaks) + "; delete from korax_ven__historico_neogrid");
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
        dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
        const std::string message = dataModule.Outcomes().at(0).message;
        // the statement's name and the engine's error with its code; not the statement (about 5 KB)
        EXPECT_TRUE(message.starts_with(c.says)) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_EQ(message.find("Comando"), std::string::npos) << message;
        EXPECT_EQ(message.find("select"), std::string::npos) << message;
        EXPECT_LT(message.size(), 300u) << message;
        // the row holds the same line
        const auto rows = Lines(History());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_NE(rows[1].find("|" + message + "|"), std::string::npos) << rows[1];
    }
}

TEST_F(HistoryRows, AppendingARowReadsNoneOfTheHistory) {
    // a history of 100,000 runs (keys far above the sequence's)
    Exec(
        "insert into korax_ven__historico_neogrid (id_historico_neogrid, id_integracao_neogrid, codigo_empresa, "
        "automatico, caminho_arquivos, mensagem_integracao) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
        "select 10000000 + i, 1, 7, 1, '/srv/arquivos', 'Erro: ORA-01476: divisor is equal to zero' from n");
    ASSERT_EQ(Select("select count(*) n from korax_ven.historico_neogrid"), "N\n100000\n");

    // the statement that the run opens to append its row fetches none of them
    data::Query opened(library->DBXConnection(), "Q_historico");
    opened.SetSQLText(generation::statements::Q_historico());
    opened.Open();
    EXPECT_EQ(opened.RecordCount(), 0);
    EXPECT_NE(opened.FindField("mensagem_integracao"), nullptr);
    opened.Close();

    // and the row goes in as before
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.SetClock([] { return data::EncodeDateTime(2024, 7, 1, 9, 20, 5); });
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    ASSERT_TRUE(dataModule.Outcomes().at(0).Succeeded()) << dataModule.Outcomes().at(0).message;
    EXPECT_EQ(Select("select count(*) n from korax_ven.historico_neogrid"), "N\n100001\n");
    EXPECT_EQ(Select("select id_integracao_neogrid||'|'||mensagem_integracao||'|'||"
                     "to_char(data_integracao,'YYYYMMDDHH24MISS') h from korax_ven.historico_neogrid "
                     "where id_historico_neogrid < 10000000"),
              "H\n1||20240701092005\n");
}

}  // namespace generationtest
