#include <gtest/gtest.h>

#include "DataFixture.h"
#include "Storing.h"
#include "UpdateStatement.h"

using data::Query;
using data::UpdateRoles;
using data::Value;

class CachedUpdatesTest : public DataFixture {
protected:
    void SetUp() override {
        Exec("create table fornecedor (codigo_fornecedor number(10) primary key, razao_social varchar2(60))");
        Exec(
            "create table integracao (id number(10) primary key, codigo_empresa number(10) not null, "
            "codigo_fornecedor number(10), caminho varchar2(200), ativo varchar2(1) check (ativo in ('0','1')))");
        Exec("insert into fornecedor values (10, 'Unilever'), (20, 'Nestlé')");
        Exec(
            "insert into integracao values (1, 1, 10, '/saida/a', '1'), (2, 1, 20, '/saida/b', '0'), "
            "(3, 2, 10, '/saida/c', '1')");
    }

    // The integrations of company 1 with a display-only column from a join.
    void OpenList(Query& query) {
        query.SetSQL({"select i.*, f.razao_social razao_social_fornecedor", "from integracao i, fornecedor f",
                      "where i.codigo_fornecedor = f.codigo_fornecedor and i.codigo_empresa = :empresa",
                      "order by i.id"});
        query.ParamByName("empresa").SetNumber(1);
        query.SetCachedUpdates(true);
        query.Options().keyFields = "ID";
        query.Open();
    }

    Rows Table() {
        return Select("select id, codigo_empresa, codigo_fornecedor, caminho, ativo from integracao order by id");
    }
};

TEST_F(CachedUpdatesTest, StoringPatternAppliesInsertsEditsAndDeletesInOneTransaction) {
    Query list(connection, "MainTable");
    OpenList(list);
    EXPECT_EQ(list.Options().updateTableName, "");  // the first table after FROM is written
    list.Edit();
    list.FieldByName("caminho").SetText("/novo/a");
    list.FieldByName("razao_social_fornecedor").SetText("não é gravado");
    list.Post();
    list.Next();
    list.Delete();
    list.Append();
    list.FieldByName("id").SetInteger(4);
    list.FieldByName("codigo_empresa").SetInteger(1);
    list.FieldByName("codigo_fornecedor").SetInteger(20);
    list.FieldByName("ativo").SetText("1");
    EXPECT_TRUE(list.UpdatesPending());

    data::StoreCachedChanges(list);  // posts the appended row too

    EXPECT_FALSE(connection.InTransaction());
    EXPECT_FALSE(list.UpdatesPending());
    EXPECT_EQ(Table(), (Rows{"1|1|10|/novo/a|1", "3|2|10|/saida/c|1", "4|1|20|<null>|1"}));
    EXPECT_EQ(Select("select razao_social from fornecedor order by 1"), (Rows{"Nestlé", "Unilever"}));
    EXPECT_EQ(list.RecordCount(), 2);
}

TEST_F(CachedUpdatesTest, RefusedRowRollsBackAndKeepsItsChangeForCorrection) {
    Query list(connection, "MainTable");
    OpenList(list);
    list.Edit();
    list.FieldByName("caminho").SetText("/aplicado/antes");  // applied, then rolled back
    list.Post();
    list.Next();
    list.Edit();
    list.FieldByName("ativo").SetText("X");  // refused by the check constraint
    ExpectDataError([&] { data::StoreCachedChanges(list); },
                    {"MainTable", "registro recusado", "CHECK constraint failed", "UPDATE integracao SET ativo"});
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Table()[0], "1|1|10|/saida/a|1");  // nothing half-written
    EXPECT_TRUE(list.UpdatesPending());
    EXPECT_EQ(list.FieldByName("ativo").AsText(), "X");

    list.Edit();  // the user corrects the row and stores again
    list.FieldByName("ativo").SetText("0");
    data::StoreCachedChanges(list);
    EXPECT_EQ(Table()[0], "1|1|10|/aplicado/antes|1");
    EXPECT_EQ(Table()[1], "2|1|20|/saida/b|0");
    EXPECT_FALSE(list.UpdatesPending());
}

TEST_F(CachedUpdatesTest, CancelUpdatesRestoresEveryRow) {
    Query list(connection, "MainTable");
    OpenList(list);
    list.Edit();
    list.FieldByName("caminho").SetText("/mudou");
    list.Post();
    list.Next();
    list.Delete();
    list.Append();
    list.FieldByName("id").SetInteger(9);
    list.FieldByName("codigo_empresa").SetInteger(1);
    list.Post();
    EXPECT_EQ(list.RecordCount(), 2);
    list.CancelUpdates();
    EXPECT_FALSE(list.UpdatesPending());
    ASSERT_EQ(list.RecordCount(), 2);
    list.First();
    EXPECT_EQ(list.FieldByName("caminho").AsText(), "/saida/a");
    list.Next();
    EXPECT_EQ(list.FieldByName("id").AsInteger(), 2);
    EXPECT_EQ(list.ApplyUpdates(), 0);
    EXPECT_EQ(Table().size(), 3u);
}

TEST_F(CachedUpdatesTest, FieldRolesDecideTheGeneratedStatements) {
    Query list(connection, "MainTable");
    OpenList(list);
    // The key and the company identify the row; the joined column is never written.
    list.FieldByName("codigo_empresa").SetRoles(UpdateRoles::Key());
    list.Edit();
    list.FieldByName("caminho").SetText("/x");
    list.Post();
    list.Next();
    list.Delete();
    list.Append();
    list.FieldByName("id").SetInteger(7);
    list.FieldByName("codigo_empresa").SetInteger(1);
    list.FieldByName("razao_social_fornecedor").SetText("exibição");
    list.Post();

    std::vector<std::string> generated;
    const auto sqlOf = [&](int recNo, data::RowChangeKind kind, const std::vector<Value>& original) {
        list.SetRecNo(recNo);
        std::vector<Value> current;
        for (int i = 0; i < list.FieldCount(); ++i) current.push_back(list.Fields(i).GetValue());
        // Borrow the data set's fields through a public look at their roles and origins.
        std::vector<std::unique_ptr<data::Field>> fields;
        for (int i = 0; i < list.FieldCount(); ++i) {
            fields.push_back(std::make_unique<data::Field>(list, i, list.Fields(i).Info(), list.Fields(i).Type()));
            fields.back()->SetRoles(list.Fields(i).Roles());
        }
        return data::BuildUpdateStatement("integracao", data::UpdateMode::WhereKeyOnly,
                                          data::RowChange{kind, fields, current, original, true})
            .sql;
    };
    const std::vector<Value> original1 = {Value::Integer(1),       Value::Integer(1), Value::Integer(10),
                                          Value::Text("/saida/a"), Value::Text("1"),  Value::Text("Unilever")};
    EXPECT_EQ(sqlOf(1, data::RowChangeKind::Update, original1),
              "UPDATE integracao SET caminho = :N4 WHERE id = :O1 AND codigo_empresa = :O2");
    EXPECT_EQ(sqlOf(1, data::RowChangeKind::Delete, original1),
              "DELETE FROM integracao WHERE id = :O1 AND codigo_empresa = :O2");
    EXPECT_EQ(sqlOf(2, data::RowChangeKind::Insert, {}),
              "INSERT INTO integracao (id, codigo_empresa) VALUES (:N1, :N2)");

    EXPECT_EQ(list.ApplyUpdates(), 0);
    list.CommitUpdates();
    EXPECT_EQ(Table(), (Rows{"1|1|10|/x|1", "3|2|10|/saida/c|1", "7|1|<null>|<null>|<null>"}));
}

TEST_F(CachedUpdatesTest, WithoutAnyIdentifyingFieldNothingIsWritten) {
    Query list(connection, "MainTable");
    OpenList(list);
    for (int i = 0; i < list.FieldCount(); ++i) list.Fields(i).SetRoles({true, false, false});
    list.Edit();
    list.FieldByName("caminho").SetText("/todas");
    list.Post();
    EXPECT_EQ(list.ApplyUpdates(), 1);
    EXPECT_NE(list.UpdateErrors().at(0).find("identifica o registro"), std::string::npos);
    EXPECT_EQ(Select("select count(*) from integracao where caminho = '/todas'"), Rows{"0"});
}

TEST_F(CachedUpdatesTest, UpdateOfAVanishedRowIsAFailureNotASuccess) {
    Query list(connection, "MainTable");
    OpenList(list);
    Exec("delete from integracao where id = 1");  // another session removed it
    list.Edit();
    list.FieldByName("caminho").SetText("/perdido");
    list.Post();
    EXPECT_EQ(list.ApplyUpdates(0), 1);
    EXPECT_NE(list.UpdateErrors().at(0).find("alterou 0 registros em vez de 1"), std::string::npos);
}

TEST_F(CachedUpdatesTest, ApplyStopsAfterMaxErrors) {
    Query list(connection, "MainTable");
    OpenList(list);
    for (int row = 0; row < 2; ++row) {
        list.Edit();
        list.FieldByName("ativo").SetText("X");
        list.Post();
        list.Next();
    }
    EXPECT_EQ(list.ApplyUpdates(0), 1);  // stops at the first failure
    EXPECT_EQ(list.UpdateErrors().size(), 1u);
    EXPECT_EQ(list.ApplyUpdates(-1), 2);
    EXPECT_EQ(list.UpdateErrors().size(), 2u);
}

TEST_F(CachedUpdatesTest, WithoutCacheEachPostAndDeleteIsWrittenAtOnce) {
    Query list(connection, "Q_Filiais");
    OpenList(list);
    list.Close();
    list.SetCachedUpdates(false);
    list.Open();
    list.Edit();
    list.FieldByName("caminho").SetText("/imediato");
    list.Post();
    EXPECT_EQ(Table()[0], "1|1|10|/imediato|1");
    list.Edit();
    list.FieldByName("ativo").SetText("X");
    ExpectDataError([&] { list.Post(); }, {"CHECK constraint failed"});
    EXPECT_EQ(list.State(), data::DataSetState::Edit);  // still editing, ready for correction
    list.Cancel();
    list.Delete();
    EXPECT_EQ(Table().size(), 2u);
    EXPECT_FALSE(list.UpdatesPending());
}

TEST_F(CachedUpdatesTest, RequiredColumnsAreCheckedOnPostUnlessSwitchedOff) {
    Query list(connection, "MainTable");
    OpenList(list);
    EXPECT_TRUE(list.FieldByName("codigo_empresa").Required());
    EXPECT_FALSE(list.FieldByName("razao_social_fornecedor").Required());
    list.Append();
    list.FieldByName("id").SetInteger(8);
    ExpectDataError([&] { list.Post(); }, {"Campo 'codigo_empresa' precisa de um valor"});
    list.Options().checkRequired = false;
    list.Post();  // the database has the last word
    EXPECT_EQ(list.ApplyUpdates(), 1);
    EXPECT_NE(list.UpdateErrors().at(0).find("NOT NULL constraint failed"), std::string::npos);
}
