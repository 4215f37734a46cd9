#include <gtest/gtest.h>

#include "DataFixture.h"

using data::DataSetState;
using data::FieldType;
using data::Query;
using data::Value;

class QueryTest : public DataFixture {
protected:
    void SetUp() override {
        Exec(
            "create table produto (codigo number(10) not null primary key, descricao varchar2(60), "
            "preco number(15,2), cadastro date)");
        Exec("insert into produto values (1, 'Sabão', 2.5, 45356)");
        Exec("insert into produto values (2, 'Creme', 10, 45357.5)");
        Exec("insert into produto values (3, 'Shampoo', null, null)");
    }
};

TEST_F(QueryTest, FieldsFollowSelectListWithMappedTypes) {
    Query query(connection, "Q_Produtos");
    query.SetSQLText("select descricao, codigo, preco, cadastro, codigo * 2 as dobro from produto order by codigo");
    query.Open();
    ASSERT_EQ(query.FieldCount(), 5);
    const std::vector<std::pair<std::string, FieldType>> expected = {{"descricao", FieldType::Text},
                                                                     {"codigo", FieldType::Integer},
                                                                     {"preco", FieldType::Number},
                                                                     {"cadastro", FieldType::DateTime},
                                                                     {"dobro", FieldType::Integer}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(query.Fields(i).Name(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(query.Fields(i).Type(), expected[static_cast<std::size_t>(i)].second) << i;
    }
    EXPECT_EQ(query.FieldByName("CADASTRO").AsText(), "05/03/2024");  // look-up ignores case
    EXPECT_EQ(query.FindField("nenhum"), nullptr);
    ExpectDataError([&] { query.FieldByName("nenhum"); }, {"Q_Produtos", "Campo 'nenhum' não encontrado"});
}

TEST_F(QueryTest, NavigatesAndLocates) {
    Query query(connection, "Q");
    query.SetSQL({"select codigo, descricao", "from produto", "order by codigo"});
    int scrolls = 0;
    query.AfterScroll = [&](Query&) { ++scrolls; };
    query.Open();
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_TRUE(query.Bof());
    EXPECT_EQ(query.RecNo(), 1);
    query.Next();
    query.Next();
    EXPECT_EQ(query.FieldByName("descricao").AsText(), "Shampoo");
    EXPECT_FALSE(query.Eof());
    query.Next();  // past the last row
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecNo(), 3);
    query.Prior();
    EXPECT_EQ(query.RecNo(), 2);
    query.First();
    query.Prior();
    EXPECT_TRUE(query.Bof());

    EXPECT_TRUE(query.Locate("descricao", {Value::Text("crem")}, {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(query.FieldByName("codigo").AsInteger(), 2);
    EXPECT_TRUE(query.Locate("CODIGO;descricao", {Value::Number(3), Value::Text("Shampoo")}));
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_FALSE(query.Locate("descricao", {Value::Text("crem")}));  // exact and case-sensitive by default
    EXPECT_EQ(query.RecNo(), 3);
    EXPECT_EQ(scrolls, 7);  // open, two moves and one back, first, two locates; none past either end
}

TEST_F(QueryTest, RowValueReadsAnyRowWithoutMoving) {
    Query query(connection, "Q");
    query.SetSQLText("select codigo, descricao from produto order by codigo");
    int scrolls = 0;
    query.AfterScroll = [&](Query&) { ++scrolls; };
    query.Open();
    query.Next();
    query.Edit();
    query.FieldByName("descricao").SetText("Creme dental");
    EXPECT_EQ(query.RowValue(0, 1).AsText(), "Sabão");
    EXPECT_EQ(query.RowValue(1, 1).AsText(), "Creme dental");  // the row being edited shows its pending value
    EXPECT_EQ(query.RowValue(2, 0).AsInteger(), 3);
    EXPECT_EQ(query.State(), DataSetState::Edit);  // reading other rows neither moves nor posts
    EXPECT_EQ(query.RecNo(), 2);
    EXPECT_EQ(scrolls, 2);
    ExpectDataError([&] { query.RowValue(3, 0); }, {"RowValue", "fora do conjunto"});
    ExpectDataError([&] { query.RowValue(0, 2); }, {"RowValue", "fora do conjunto"});
}

TEST_F(QueryTest, EmptyResult) {
    Query query(connection, "Q");
    query.SetSQLText("select codigo from produto where codigo < 0");
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecNo(), 0);
    EXPECT_TRUE(query.FieldByName("codigo").IsNull());
    ExpectDataError([&] { query.Edit(); }, {"Edit", "não há registro"});
}

TEST_F(QueryTest, ParametersBindByNameAndSurviveTextChanges) {
    Query query(connection, "Q");
    query.SetSQLText("select descricao from produto where codigo = :codigo or codigo = :CODIGO + 10 -- :nao");
    ASSERT_EQ(query.Params().size(), 1u);
    query.ParamByName("Codigo").SetInteger(2);
    query.Open();
    EXPECT_EQ(query.FieldByName("descricao").AsText(), "Creme");

    query.SetSQLText("select count(*) as n from produto where codigo >= :codigo and cadastro >= :data");
    EXPECT_FALSE(query.Active());  // changing the text closes
    query.ParamByName("data").SetDate(45357);
    query.Open();  // :codigo kept its value
    EXPECT_EQ(query.FieldByName("n").AsInteger(), 1);

    query.Close();
    query.ParamByName("data").Unbind();
    ExpectDataError([&] { query.Open(); }, {"Q:", "Parâmetro 'data' sem valor", "cadastro >= :data"});
    ExpectDataError([&] { query.ParamByName("outro"); }, {"Parâmetro 'outro' não encontrado"});
}

TEST_F(QueryTest, RefusedStatementNamesTheStatement) {
    Query query(connection, "Q_Erro");
    query.SetSQL({"select codigo", "from tabela_inexistente"});
    ExpectDataError([&] { query.Open(); }, {"Q_Erro", "no such table: tabela_inexistente", "from tabela_inexistente"});
    EXPECT_FALSE(query.Active());
    query.SetSQLText("insert into produto (codigo) values (1)");
    ExpectDataError([&] { query.ExecSQL(); }, {"UNIQUE constraint failed", "insert into produto"});
    query.SetSQLText("select 'sem fim from produto");
    ExpectDataError([&] { query.Open(); }, {"não terminado", "linha 1"});
}

TEST_F(QueryTest, EditingOutsideEditStateIsRefused) {
    Query query(connection, "Q");
    query.SetSQLText("select codigo, descricao from produto");
    ExpectDataError([&] { query.Post(); }, {"Post", "não está em edição"});
    query.Open();
    ExpectDataError([&] { query.Post(); }, {"Post", "não está em edição"});
    ExpectDataError([&] { query.Cancel(); }, {"Cancel", "não está em edição"});
    ExpectDataError([&] { query.FieldByName("descricao").SetText("x"); }, {"não está em edição"});
    query.Edit();
    ExpectDataError([&] { query.FieldByName("codigo").SetText("doze"); }, {"campo codigo de Q", "'doze'", "inteiro"});
}

TEST_F(QueryTest, EventsAndNotificationsFollowTheEditCycle) {
    Query query(connection, "Q");
    query.SetSQLText("select codigo, descricao from produto order by codigo");
    query.SetCachedUpdates(true);
    std::vector<std::string> log;
    query.AfterOpen = [&](Query&) { log.push_back("AfterOpen"); };
    query.AfterInsert = [&](Query& q) {
        log.push_back("AfterInsert");
        q.FieldByName("codigo").SetInteger(9);  // a new key is assigned here
    };
    query.BeforePost = [&](Query& q) { log.push_back("BeforePost:" + q.FieldByName("codigo").AsText()); };
    query.AfterPost = [&](Query&) { log.push_back("AfterPost"); };
    query.AfterDelete = [&](Query&) { log.push_back("AfterDelete"); };
    query.AfterClose = [&](Query&) { log.push_back("AfterClose"); };
    int fieldChanges = 0, stateChanges = 0;
    query.Subscribe([&](const data::DataSetChange& change) {
        fieldChanges += change.kind == data::DataSetChangeKind::FieldChanged;
        stateChanges += change.kind == data::DataSetChangeKind::StateChanged;
    });
    query.Open();
    query.Next();
    query.Insert();  // before the current row
    EXPECT_EQ(query.State(), DataSetState::Insert);
    EXPECT_EQ(query.RecNo(), 2);
    query.FieldByName("descricao").SetText("Novo");
    EXPECT_TRUE(query.FieldByName("descricao").OldValue().IsNull());
    query.Post();
    query.Edit();
    query.FieldByName("descricao").SetText("Outro");
    EXPECT_EQ(query.FieldByName("descricao").OldValue().AsText(), "Novo");
    query.Cancel();
    EXPECT_EQ(query.FieldByName("descricao").AsText(), "Novo");
    query.Delete();
    query.Close();
    EXPECT_EQ(log, (std::vector<std::string>{"AfterOpen", "AfterInsert", "BeforePost:9", "AfterPost", "AfterDelete",
                                             "AfterClose"}));
    EXPECT_EQ(fieldChanges, 3);
    EXPECT_EQ(stateChanges, 4);
}

TEST_F(QueryTest, UnidirectionalReadsOnceFrontToBack) {
    Query query(connection, "Q");
    query.SetUnidirectional(true);
    query.SetSQLText("select codigo, descricao from produto order by codigo");
    query.Open();
    std::vector<std::string> read;
    for (; !query.Eof(); query.Next()) read.push_back(query.FieldByName("descricao").AsText());
    EXPECT_EQ(read, (std::vector<std::string>{"Sabão", "Creme", "Shampoo"}));
    ExpectDataError([&] { query.First(); }, {"unidirecional"});
    ExpectDataError([&] { query.Prior(); }, {"unidirecional"});
    ExpectDataError([&] { query.Edit(); }, {"unidirecional"});
    ExpectDataError([&] { query.RecordCount(); }, {"unidirecional"});
    query.Close();
    query.SetSQLText("select codigo from produto where codigo < 0");
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.Eof());
}
