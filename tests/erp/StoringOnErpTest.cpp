// The data sets' cached updates against the ERP database through the Oracle
// engine: the integration list with its joined and computed display columns.
#include <gtest/gtest.h>

#include "DataError.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "Query.h"
#include "Storing.h"
#include "TempDir.h"

namespace {

class StoringOnErpTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = sessiontest::CreateTestDatabase(dir.Path());
        sessiontest::SqliteExec(database,
                                "insert into korax_ven__integracao_neogrid (id_integracao_neogrid, codigo_empresa,"
                                " codigo_fornecedor, layout_integracao, ativo) values (1, 1, 100, 'N', 1)");
        sessiontest::SetAdministratorLogon(connection, database);
    }

    void OpenList(data::Query& list) {
        list.SetSQL({"select i.*,", "       f.razao_social razao_social_fornecedor,",
                     "       case when i.layout_integracao = 'N' then 'Neogrid'",
                     "            when i.layout_integracao = 'Mv11' then 'Matrix V.11'", "       end descricao_layout",
                     "from korax_ven.integracao_neogrid i,", "     korax_fis.empresa e,", "     korax_mat.fornecedor f",
                     "where i.codigo_empresa = e.codigo_empresa", "and i.codigo_fornecedor = f.codigo_fornecedor",
                     "and i.codigo_empresa = :codigo_empresa", "order by e.codigo_empresa"});
        list.ParamByName("codigo_empresa").SetNumber(1);
        list.SetCachedUpdates(true);
        list.Options().updateTableName = "korax_ven.integracao_neogrid";
        list.Options().keyFields = "ID_INTEGRACAO_NEOGRID";
        list.Options().checkRequired = false;
        list.Open();
    }

    std::string Stored(const std::string& column) {
        data::Query check(connection, "Check");
        check.SetSQLText("select " + column + " from korax_ven.integracao_neogrid order by id_integracao_neogrid");
        check.Open();
        std::string out;
        for (; !check.Eof(); check.Next()) out += (out.empty() ? "" : ";") + check.Fields(0).AsText();
        return out;
    }

    testsupport::TempDir dir;
    std::filesystem::path database;
    data::Connection connection{erp::CreateErpEngine(), "DBXConnection"};
};

TEST_F(StoringOnErpTest, DisplayColumnsAreNeverWrittenAndTheKeyFindsTheRow) {
    data::Query list(connection, "MainTable");
    OpenList(list);
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("razao_social_fornecedor").AsText(), "Unilever Brasil");
    EXPECT_EQ(list.FieldByName("DESCRICAO_LAYOUT").AsText(), "Neogrid");
    // the company takes part in the row condition, as the console asks
    list.FieldByName("CODIGO_EMPRESA").SetRoles(data::UpdateRoles::Key());

    list.Edit();
    list.FieldByName("INTEGRACAO_NEOGRID_CAMINHO").SetText("/saida/unilever/");
    list.FieldByName("razao_social_fornecedor").SetText("só na tela");
    list.FieldByName("descricao_layout").SetText("só na tela");
    list.Post();
    list.Append();
    list.FieldByName("ID_INTEGRACAO_NEOGRID").SetNumber(2);
    list.FieldByName("CODIGO_EMPRESA").SetNumber(1);
    list.FieldByName("CODIGO_FORNECEDOR").SetNumber(100);
    list.FieldByName("LAYOUT_INTEGRACAO").SetText("Mv11");
    list.FieldByName("ATIVO").SetNumber(1);
    list.FieldByName("descricao_layout").SetText("só na tela");
    data::StoreCachedChanges(list);

    EXPECT_EQ(Stored("integracao_neogrid_caminho"), "/saida/unilever/;");
    EXPECT_EQ(Stored("layout_integracao"), "N;Mv11");
    list.Close();
    list.Open();
    EXPECT_EQ(list.RecordCount(), 2);
}

TEST_F(StoringOnErpTest, RefusedRowLeavesTheDatabaseAsItWas) {
    data::Query list(connection, "MainTable");
    OpenList(list);
    list.Edit();
    list.FieldByName("SIGLA_NOME_ARQUIVO").SetText("UNI");
    list.Post();
    list.Append();
    list.FieldByName("ID_INTEGRACAO_NEOGRID").SetNumber(1);  // the key of the row above
    list.FieldByName("CODIGO_EMPRESA").SetNumber(1);
    list.FieldByName("CODIGO_FORNECEDOR").SetNumber(100);
    try {
        data::StoreCachedChanges(list);
        ADD_FAILURE() << "chave repetida aceita";
    } catch (const data::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("ORA-00001"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Stored("sigla_nome_arquivo"), "");  // the first change was rolled back too
    EXPECT_TRUE(list.UpdatesPending());
}

}  // namespace
