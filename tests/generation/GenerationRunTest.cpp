// The generation run: selection, layouts, history rows, failing writers and
// the closing message.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "GenerationFixture.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generationtest {

namespace {

using GenerationRun = GenerationFixture;
using generation::MessageKind;

// Kept in the order FilesIn sorts by, since the tests compare the two directly. The names carry
// company 7 as 07 and the last day of the period, 30 June 2024. The run writes them in another
// order.
const std::vector<std::string> kNeoGridFiles = {"07_ACC_CADPROD_20240630.txt", "07_ACC_CADSITE_20240630.txt",
                                                "07_ACC_PDVS_20240630.txt", "07_ACC_POSESTQ_20240630.txt",
                                                "07_ACC_SELLOUT_20240630.txt"};

}  // namespace

TEST_F(GenerationRun, SelectsActiveIntegrationsWithProducts) {
    struct Case {
        const char* name;
        // Zero asks for every active integration; any other value asks for that one.
        int id;
        std::vector<int> processed;
    };
    for (const Case& c : std::vector<Case>{{"every active one, by company", 0, {1, 2}},
                                           {"one integration", 2, {2}},
                                           {"inactive", 3, {}},
                                           {"without products", 4, {}},
                                           {"no such integration", 99, {}}}) {
        RecordingListener heard;
        // A new module and listener for each case, so the outcomes and messages checked below
        // belong to one run.
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &heard);
        // The last two arguments are the automatic flag and the summary flag. A run that isn't
        // automatic reports to the listener when it closes.
        dataModule.gerar_arquivos(c.id, Date(2024, 6, 1), Date(2024, 6, 30), false, false);
        std::vector<int> processed;
        for (const auto& outcome : dataModule.Outcomes()) processed.push_back(outcome.id);
        // Compares the order as well as the ids: integration 1 must come before 2.
        EXPECT_EQ(processed, c.processed) << c.name;
        // a run that selects nothing says why (below)
        if (c.processed.empty()) continue;
        ASSERT_EQ(heard.messages.size(), 1u) << c.name;
        EXPECT_EQ(heard.messages[0].text, "Arquivos gerados com sucesso!") << c.name;
    }
    // one history row per processed integration: 1 and 2, then 2
    const std::string history = History();
    // The cases share one database, so rows add up: two from the first case, one from the second,
    // none from the three that select nothing, plus the title line.
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 4) << history;
}

TEST_F(GenerationRun, ManualRunThatSelectsNothingSaysWhy) {
    struct Case {
        const char* name;
        // These changes aren't undone between cases, so the order matters: the first three need
        // the untouched fixture, and the last one switches every integration off, whatever the
        // fourth left behind.
        const char* setUp;  // SQL run first, if any
        int id;
        const char* message;
    };
    const Case cases[] = {
        {"inactive", "", 3,
         "Nenhum arquivo foi gerado: a integração 3 não está ativa (marque \"Integração Ativa\" e grave)."},
        {"without products", "", 4,
         "Nenhum arquivo foi gerado: a integração 4 não tem produtos habilitados "
         "(adicione-os na aba \"Produtos Habilitados\")."},
        {"no such integration", "", 99, "Nenhum arquivo foi gerado: a integração 99 não está gravada."},
        {"company not registered",
         "update korax_ven__integracao_neogrid set codigo_empresa = 98 "
         "where id_integracao_neogrid = 1",
         1, "Nenhum arquivo foi gerado: a integração 1 não tem empresa cadastrada."},
        {"every integration, none selectable", "update korax_ven__integracao_neogrid set ativo = 0", 0,
         "Nenhum arquivo foi gerado: nenhuma integração ativa tem produtos habilitados."},
    };
    for (const Case& c : cases) {
        // An empty string means that there is nothing to run, so only its first character is
        // tested.
        if (*c.setUp) Exec(c.setUp);
        RecordingListener heard;
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &heard);
        dataModule.gerar_arquivos(c.id, Date(2024, 6, 1), Date(2024, 6, 30), false, false);
        // Selecting nothing isn't a failed integration: there is no outcome to hold an error, and
        // the reason reaches the user as a single warning.
        EXPECT_TRUE(dataModule.Outcomes().empty()) << c.name;
        ASSERT_EQ(heard.messages.size(), 1u) << c.name;
        EXPECT_EQ(heard.messages[0].kind, MessageKind::Warning) << c.name;
        EXPECT_EQ(heard.messages[0].text, c.message) << c.name;
    }
    const std::string history = History();
    EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 1) << history;  // the title line only
    EXPECT_TRUE(FilesIn(out1).empty());
}

TEST_F(GenerationRun, SummaryOnlyWhenAskedAutomaticRunsShowNothing) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    // The summary flag is false here, so SELLOUTALL must be missing from the folder.
    EXPECT_EQ(FilesIn(out1), kNeoGridFiles);
    EXPECT_TRUE(listener.messages.empty());
    // Matches the end of the automatic flag, the folder and an empty message in the history line,
    // which together show an automatic run that succeeded.
    EXPECT_NE(History().find("|1|" + out1.string() + "||"), std::string::npos) << History();
    // progress names the files as they are written
    EXPECT_EQ(listener.progressFiles.front(), "07_ACC_CADPROD_20240630.txt");
    // PDVS is written last although SELLOUT sorts last, so this checks the order of writing and
    // not the order of names.
    EXPECT_EQ(listener.progressFiles.back(), "07_ACC_PDVS_20240630.txt");
}

// The digits after each prefix start with the fixture's clock, 01/07/2024 09:15:00, as
// 01072024091500. The same reading serves all five names, and the fixed clock repeats them on
// every pass.
TEST_F(GenerationRun, OnlyLayoutNIsNeoGrid) {
    // one clock reading names every Mtrix file of the run; no acronym, nothing in its place
    const std::vector<std::string> mtrixFiles = {"CLIENTES0107202409150033300.TXT", "ESTOQUE0107202409150033300.TXT",
                                                 "FORCAVENDAS0107202409150033300.TXT",
                                                 "PRODUTOS0107202409150033300.TXT", "VENDAS0107202409150033300.TXT"};
    // The comparison is exact: a lower-case n, an empty text and null all get the Mtrix files,
    // just like 'Mv11'.
    for (const char* layout : {"'Mv11'", "'n'", "''", "null", "'N'"}) {
        Exec(std::string("update korax_ven__integracao_neogrid set layout_integracao = ") + layout +
             " where id_integracao_neogrid = 1; delete from korax_ven__historico_neogrid;");
        // Each pass starts with an empty folder, or the files of the previous layout would be
        // listed along with the new ones. FilesIn returns a finished list, so removing entries
        // while looping is fine.
        for (const auto& name : FilesIn(out1)) std::filesystem::remove(out1 / name);
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
        // the summary is a NeoGrid file only
        dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, true);
        std::vector<std::string> expected = mtrixFiles;
        if (std::string(layout) == "'N'") {
            expected = kNeoGridFiles;
            expected.push_back("07_ACC_SELLOUTALL_20240630.txt");
            // The appended name has to be sorted in: 'A' comes before '_' in ASCII, so SELLOUTALL
            // goes ahead of SELLOUT.
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(FilesIn(out1), expected) << layout;
        EXPECT_TRUE(dataModule.Outcomes().at(0).Succeeded()) << dataModule.Outcomes().at(0).message;
    }
}

TEST_F(GenerationRun, FailingWriterLeavesTheOlderSetWhole) {
    // a whole set of an earlier run; the summary too
    std::vector<std::string> older = kNeoGridFiles;
    older.push_back("07_ACC_SELLOUTALL_20240630.txt");
    std::sort(older.begin(), older.end());
    // Each stream is a temporary that closes at the end of its statement, so the old contents are
    // on disk before the run starts.
    for (const auto& name : older) std::ofstream(out1 / name) << "anterior " << name;
    // Breaks the sell-out query while the earlier writers still work. It needs no undoing, as
    // SetUp creates a new database for each test.
    Exec("alter table korax_nfe__item_nota rename to item_nota_fora");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), false, true);

    // CADPROD, CADSITE and POSESTQ were written, SELLOUT failed: none of them
    // replaces its older file, and no temporary file is left
    EXPECT_EQ(FilesIn(out1), older);
    // The names alone wouldn't show a replacement, because the new files have the same ones; the
    // contents do.
    for (const auto& name : older) EXPECT_EQ(ReadFile(out1 / name), "anterior " + name);
    EXPECT_TRUE(dataModule.Outcomes().at(0).files.empty());
    // the failure names the file, its kind and the statement
    const std::string message = dataModule.Outcomes().at(0).message;
    EXPECT_TRUE(
        message.starts_with("Erro: arquivo SELLOUT (07_ACC_SELLOUT_20240630.txt), consulta Q_Vendas: ORA-00942"))
        << message;
    EXPECT_NE(message.find("item_nota"), std::string::npos) << message;
    // The separators on both sides prove that the history holds the whole message, not a shortened
    // one.
    EXPECT_NE(History().find("|" + message + "|"), std::string::npos) << History();
    ASSERT_EQ(listener.messages.size(), 1u);
    // "Erro" once, in the heading
    EXPECT_EQ(listener.messages[0].text,
              "Erro na geração dos Arquivos NeoGrid/Unilever!\rIntegração 1: " + message.substr(6));
}

TEST_F(GenerationRun, FailureNamesTheFileAndTheStatement) {
    struct Case {
        const char* name;
        const char* breaks;  // SQL run on the fixture
        // Only the start is compared, up to the error code, because the text after it depends on
        // the statement that failed.
        std::string starts;  // the integration's message starts so
    };
    for (const Case& c : std::vector<Case>{
             {"the catalogue's statement", "alter table korax_ven__produto_ean rename to produto_ean_fora",
              "Erro: arquivo CADPROD (07_ACC_CADPROD_20240630.txt), consulta Q_Produto: ORA-00942"},
             {"the stock's statement", "alter table korax_ven__parametros rename to parametros_fora",
              "Erro: arquivo POSESTQ (07_ACC_POSESTQ_20240630.txt), consulta Q_PosicaoEstoque: ORA-00942"},
             {"the envelope's trailer", "alter table korax__config_korax rename to config_fora",
              "Erro: arquivo CADPROD (07_ACC_CADPROD_20240630.txt), consulta Q_Fim: ORA-00942"},
         }) {
        // Adds the case name to every failure reported inside the loop body, including those
        // without a message of their own.
        SCOPED_TRACE(c.name);
        Exec(c.breaks);
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
        dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
        const std::string message = dataModule.Outcomes().at(0).message;
        EXPECT_TRUE(message.starts_with(c.starts)) << message;
        // Holds for the stock case too, where CADPROD comes earlier in the run: one failing file
        // keeps the whole set out of the folder.
        EXPECT_TRUE(FilesIn(out1).empty());
        // undone for the next case
        const std::string statement = c.breaks;
        // Cuts out the name between "table " and " rename". For the first case that is
        // korax_ven__produto_ean, and the text after the last space, produto_ean_fora, is the name
        // to rename back from.
        const std::string table =
            statement.substr(statement.find("table ") + 6, statement.find(" rename") - statement.find("table ") - 6);
        Exec("alter table " + statement.substr(statement.rfind(' ') + 1) + " rename to " + table);
    }
}

TEST_F(GenerationRun, EachRunOwnsItsState) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    ASSERT_TRUE(dataModule.Outcomes().at(0).Succeeded()) << dataModule.Outcomes().at(0).message;
    // a writer called after the run is not refused by what the run wrote
    EXPECT_NO_THROW(dataModule.gerar_arquivo_produtos(1, out1.string(), "07_ACC_CADPROD_20240630.txt"));
    // and the next run reports only its own integrations
    dataModule.gerar_arquivos(2, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    // One outcome, not two: the list starts again with each run. ASSERT protects the indexing that
    // follows.
    ASSERT_EQ(dataModule.Outcomes().size(), 1u);
    EXPECT_EQ(dataModule.Outcomes()[0].id, 2);
    // Five files, because the summary wasn't asked for.
    EXPECT_EQ(dataModule.Outcomes()[0].files.size(), 5u);
}

TEST_F(GenerationRun, FoldersAndNamesThatWouldGoAstray) {
    struct Case {
        const char* name;
        std::string update;  // of integration 1
        std::string says;
    };
    const std::string folder = out1.string();
    for (const Case& c : std::vector<Case>{
             {"relative folder", "integracao_neogrid_caminho = 'saida/integracao'", "não é um caminho absoluto"},
             {"folder with ..", "integracao_neogrid_caminho = '" + folder + "/../out2'", "contém \"..\""},
             {"acronym with a line feed", "layout_integracao = 'Mv11', sigla_nome_arquivo = 'A'||char(10)||'B'",
              "Nome de arquivo inválido: 'VENDASA\\nB0107202409150033300.TXT'"},
             {"acronym with a tab", "layout_integracao = 'Mv11', sigla_nome_arquivo = 'A'||char(9)||'B'",
              "Nome de arquivo inválido: 'VENDASA\\tB0107202409150033300.TXT'"},
         }) {
        SCOPED_TRACE(c.name);
        // Puts folder, layout and acronym back to working values first, so that each case fails
        // through its own change and not through what the one before left.
        Exec("update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" + folder +
             "', layout_integracao = 'N', sigla_nome_arquivo = null where id_integracao_neogrid = 1");
        Exec("update korax_ven__integracao_neogrid set " + c.update + " where id_integracao_neogrid = 1");
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
        dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
        const std::string message = dataModule.Outcomes().at(0).message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_TRUE(FilesIn(out1).empty());
        // The folder with ".." resolves to out2, so that is where files would land if the path
        // were followed.
        EXPECT_TRUE(FilesIn(out2).empty());
    }
}

TEST_F(GenerationRun, ClosingMessageReportsEveryFailedIntegration) {
    struct Case {
        const char* name;
        std::string layout1, folder1, folder2;
        std::string heading;              // names the layouts of the integrations that failed
        // Each entry is matched right after a carriage return, so it must be the beginning of a
        // line in the message.
        std::vector<std::string> failed;  // start of each failure in the closing message
    };
    // Nothing creates this folder in the test, and the run is expected to report it as missing
    // instead of making it.
    const std::string missing = dir.File("nao-existe").string();
    const std::string neogrid = "Erro na geração dos Arquivos NeoGrid/Unilever!\r";
    for (const Case& c : std::vector<Case>{
             {"first fails, second succeeds",
              "N",
              "",
              out2.string(),
              neogrid,
              {"Integração 1: A integração não tem pasta de arquivos"}},
             {"both fail",
              "N",
              "  ",
              missing,
              neogrid,
              {"Integração 1: A integração não tem pasta de arquivos",
               "Integração 2: arquivo CADPROD (12_ACC_CADPROD_20240630.txt): Não foi possível criar o arquivo " +
                   missing + "/12_ACC_CADPROD_20240630.txt: Arquivo ou pasta inexistente"}},
             {"a Mtrix integration fails: its layout, not NeoGrid's",
              "Mv11",
              "",
              out2.string(),
              "Erro na geração dos Arquivos Mtrix V.11!\r",
              {"Integração 1: A integração não tem pasta de arquivos"}},
             {"both layouts fail",
              "Mv11",
              "",
              missing,
              "Erro na geração dos Arquivos NeoGrid/Unilever e Mtrix V.11!\r",
              {"Integração 1: A integração não tem pasta de arquivos", "Integração 2: arquivo CADPROD"}}}) {
        // Layout and both folders are written anew for each case, so nothing carries over.
        // Integration 2 keeps the fixture's NeoGrid layout, which is why its failure adds
        // NeoGrid/Unilever to the heading.
        Exec("update korax_ven__integracao_neogrid set layout_integracao = '" + c.layout1 +
             "' where id_integracao_neogrid = 1");
        Exec("update korax_ven__integracao_neogrid set integracao_neogrid_caminho = '" + c.folder1 +
             "' where id_integracao_neogrid = 1; update korax_ven__integracao_neogrid set integracao_neogrid_caminho = "
             "'" +
             c.folder2 + "' where id_integracao_neogrid = 2;");
        RecordingListener heard;
        generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &heard);
        dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), false, false);
        ASSERT_EQ(heard.messages.size(), 1u) << c.name;
        EXPECT_EQ(heard.messages[0].kind, MessageKind::Error) << c.name;
        const std::string& text = heard.messages[0].text;
        EXPECT_TRUE(text.starts_with(c.heading)) << text;
        EXPECT_EQ(text.find("Erro: "), std::string::npos) << text;  // "Erro" once, in the heading
        // The heading ends with the first carriage return and one more separates each further
        // failure, so the count equals the number of failures: one for a single failure, two when
        // both fail.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), static_cast<long>(c.failed.size())) << text;
        for (const auto& failure : c.failed) EXPECT_NE(text.find("\r" + failure), std::string::npos) << text;
        // nothing lands in the working folder
        EXPECT_FALSE(std::filesystem::exists("07_ACC_CADPROD_20240630.txt"));
    }
    // the history says the system's reason in the module's language
    EXPECT_NE(History().find(missing + "/12_ACC_CADPROD_20240630.txt: Arquivo ou pasta inexistente"), std::string::npos)
        << History();
    EXPECT_EQ(History().find("No such file"), std::string::npos) << History();
}

TEST_F(GenerationRun, LaterIntegrationDoesNotReplaceFilesOfTheSameRun) {
    // integration 3 takes company 7's names in the same folder as integration 1
    Exec("update korax_ven__integracao_neogrid set ativo = 1 where id_integracao_neogrid = 3");
    // The expected contents for integration 1, read from the test data, because nothing has been
    // generated yet.
    const auto before = ReadFile(DataFolder() / "expected" / "integracao1" / "07_ACC_CADPROD_20240630.txt");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), true, true);

    // integrations of one company come in no fixed order: the first of 1 and 3 writes, the other fails
    ASSERT_EQ(dataModule.Outcomes().size(), 3u);
    const auto& first = dataModule.Outcomes()[0];
    const auto& second = dataModule.Outcomes()[1];
    // Ids 1 and 3 add up to 4 in either order, and no other two of the three selected ids do.
    EXPECT_EQ(first.id + second.id, 4);
    EXPECT_TRUE(first.Succeeded()) << first.message;
    EXPECT_TRUE(second.files.empty());
    EXPECT_NE(second.message.find("já foi gravado nesta execução pela integração " + std::to_string(first.id)),
              std::string::npos)
        << second.message;
    // Must hold whichever of the two came first, since the test doesn't fix their order.
    EXPECT_EQ(ReadFile(out1 / "07_ACC_CADPROD_20240630.txt"), before);
}

TEST_F(GenerationRun, FilesGoInPlaceOnlyWithTheirHistoryRow) {
    std::ofstream(out1 / "07_ACC_CADPROD_20240630.txt") << "anterior";
    // Without its sequence the history row can't get an id, so the insert fails after the files
    // themselves could be generated.
    Exec("delete from engine__sequences where name like '%historico%'");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), false, false);

    // without its row the run did not happen: the older file stays, no new one appears
    EXPECT_EQ(FilesIn(out1), std::vector<std::string>{"07_ACC_CADPROD_20240630.txt"});
    EXPECT_EQ(ReadFile(out1 / "07_ACC_CADPROD_20240630.txt"), "anterior");
    // The title line alone: not even the failed run is recorded.
    EXPECT_EQ(History(), "H\n");
    const auto& outcome = dataModule.Outcomes().at(0);
    EXPECT_EQ(outcome.message, "Erro: Sequence korax_ven.sq_historico_neogrid não existe!");
    // The same reason is kept twice, with the "Erro: " prefix in the message and without it here.
    EXPECT_EQ(outcome.historyError, "Sequence korax_ven.sq_historico_neogrid não existe!");
    EXPECT_TRUE(outcome.files.empty());
    ASSERT_EQ(listener.messages.size(), 1u);
    // One integration gives two lines: why it failed, and that its history row wasn't saved. With
    // the row missing, this message is where the user learns of it.
    EXPECT_EQ(listener.messages[0].text,
              "Erro na geração dos Arquivos NeoGrid/Unilever!\rIntegração 1: Sequence "
              "korax_ven.sq_historico_neogrid não existe!\rIntegração 1: histórico da execução não gravado: "
              "Sequence korax_ven.sq_historico_neogrid não existe!");
}

TEST_F(GenerationRun, FailingSelectionReachesTheCallerWithNothingDone) {
    // The selection reads this table to find integrations with products, so the run breaks before
    // any integration starts.
    Exec("alter table korax_ven__produto_neogrid rename to produto_fora");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    // No integration exists yet to carry the error as an outcome, so the exception goes to the
    // caller and the listener hears nothing. A failing writer, by contrast, ends up in its
    // integration's message.
    EXPECT_ANY_THROW(dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), false, false));
    EXPECT_TRUE(listener.messages.empty());
    EXPECT_TRUE(FilesIn(out1).empty());
    EXPECT_EQ(History(), "H\n");
}

}  // namespace generationtest
