#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "DataFixture.h"
#include "ParameterList.h"

TEST(ParameterListTest, LooksUpWithoutCaseFirstOccurrenceWins) {
    data::ParameterList params;
    params.AddText("SERVER NAME=orcl");
    params.AddText("user name=korax");
    params.AddText("PASSWORD=a=b=c");  // further "=" belong to the value
    params.AddText("User Name=outro");
    params.AddText("SERVER NAME =com-branco");  // a blank before "=" is part of the name
    EXPECT_EQ(params.Value("USER NAME"), "korax");
    EXPECT_EQ(params.Value("password"), "a=b=c");
    EXPECT_EQ(params.Value("Server Name"), "orcl");
    EXPECT_FALSE(params.Has("DEFAULT COMPANY"));

    params.Set("user NAME", "novo");  // replaces the first occurrence only
    EXPECT_EQ(params.Text()[1], "user name=novo");
    EXPECT_EQ(params.Text()[3], "User Name=outro");
    params.Set("DEFAULT COMPANY", "1");  // appended when absent
    EXPECT_EQ(params.Text().back(), "DEFAULT COMPANY=1");
    params.Remove("USER NAME");  // every occurrence
    EXPECT_FALSE(params.Has("user name"));
    EXPECT_EQ(params.Lines().size(), 4u);
}

class ConnectionTest : public DataFixture {};

TEST_F(ConnectionTest, ConnectRunsHandlersInOrderEachTime) {
    std::vector<std::string> calls;
    connection.BeforeConnect = [&](data::Connection& c) { calls.push_back("before:" + std::to_string(c.Connected())); };
    connection.AfterConnect = [&](data::Connection& c) {
        calls.push_back("after:" + std::to_string(c.Connected()));
        c.ExecSQL("create table if not exists t (a integer)");  // the session is usable here
    };
    connection.Open();
    connection.Close();
    EXPECT_FALSE(connection.Connected());
    connection.Open();
    EXPECT_EQ(calls, (std::vector<std::string>{"before:0", "after:1", "before:0", "after:1"}));
}

TEST_F(ConnectionTest, FailingAfterConnectLeavesItClosed) {
    connection.AfterConnect = [](data::Connection& c) { c.ExecSQL("select * from tabela_que_nao_existe"); };
    ExpectDataError([&] { connection.Open(); }, {"tabela_que_nao_existe"});
    EXPECT_FALSE(connection.Connected());
}

TEST_F(ConnectionTest, DataSetOpensClosedConnectionAndClosesWithIt) {
    bool setUp = false;
    connection.AfterConnect = [&](data::Connection&) { setUp = true; };
    data::Query query(connection, "Q");
    query.SetSQLText("select 1 as um");
    query.Open();
    EXPECT_TRUE(setUp);
    EXPECT_TRUE(connection.Connected());
    connection.Close();
    EXPECT_FALSE(query.Active());
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack) {
    Exec("create table t (a integer)");
    connection.StartTransaction();
    EXPECT_TRUE(connection.InTransaction());
    Exec("insert into t values (1)");
    connection.Rollback();
    connection.StartTransaction();
    Exec("insert into t values (2)");
    connection.Commit();
    EXPECT_FALSE(connection.InTransaction());
    Exec("insert into t values (3)");  // outside a transaction each statement commits by itself
    connection.Close();
    EXPECT_EQ(Select("select a from t order by a"), (Rows{"2", "3"}));

    ExpectDataError([&] { connection.Commit(); }, {"Commit", "TestConnection", "não tem transação"});
    connection.StartTransaction();
    ExpectDataError([&] { connection.StartTransaction(); }, {"já tem uma transação"});
}

TEST_F(ConnectionTest, ClosingRollsBackAnOpenTransaction) {
    Exec("create table t (a integer)");
    connection.StartTransaction();
    Exec("insert into t values (1)");
    connection.Close();
    EXPECT_TRUE(Select("select a from t").empty());
}

TEST_F(ConnectionTest, MissingDatabaseFileIsRefusedInReadWriteMode) {
    connection.SetDatabase(dir.File("nao-existe.db").string());
    connection.Params().Set("OpenMode", "ReadWrite");
    ExpectDataError([&] { connection.Open(); }, {"nao-existe.db"});
}

TEST_F(ConnectionTest, MissingDatabaseFileIsCreatedOnlyInCreateMode) {
    // The same rule as the Oracle engine's.
    struct Case {
        const char* why;
        std::optional<std::string> openMode;
        bool created;
    };
    const Case cases[] = {
        {"no open mode", std::nullopt, false},       {"read and write", "ReadWrite", false},
        {"a mode of no meaning", "Qualquer", false}, {"create", "Create", true},
        {"create, in another case", "create", true},
    };
    for (const auto& c : cases) {
        const auto file = dir.File("novo.db");
        connection.Close();
        connection.SetDatabase(file.string());
        connection.Params().Remove("OpenMode");
        if (c.openMode) connection.Params().Set("OpenMode", *c.openMode);
        if (c.created) {
            connection.Open();
        } else {
            ExpectDataError([&] { connection.Open(); }, {file.string()});
        }
        EXPECT_EQ(std::filesystem::exists(file), c.created) << c.why;
        connection.Close();
        std::filesystem::remove(file);
    }
}
