// The ERP database as the module meets it: the module's statements run on a
// fresh demo database, and the ERP routines answer and refuse as the ERP does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "DataError.h"
#include "DatabaseCreation.h"
#include "ErpEngine.h"
#include "ErpTestDatabase.h"
#include "ErpTestSupport.h"
#include "PasswordHash.h"
#include "Query.h"
#include "SqlLexer.h"
#include "StatementFile.h"
#include "TempDir.h"
#include "TextUtil.h"

namespace {

using data::Value;

data::Connection& Connect(data::Connection& connection, const std::filesystem::path& database,
                          const std::string& password) {
    connection.SetDatabase(database.string());
    connection.SetUserName("korax$admin");  // user names are not case-sensitive
    connection.SetPassword(password);
    connection.Open();
    return connection;
}

TEST(ErpDatabaseTest, EveryModuleStatementRunsOnAFreshDemoDatabase) {
    testsupport::TempDir dir;
    // the corpus enables the role with the password written in it
    const auto database = dir.File("erp.db");
    erp::CreationOptions options;
    options.rolePasswordHash = erp::HashPassword("A1B2C3D4E5F6G7H8I9J0K1L2M3N4O");
    options.adminPasswordHash = erp::HashPassword("admin");
    options.demo = true;
    erp::CreateDatabase(database, options);

    // A value for each parameter name the module's statements use.
    const std::map<std::string, Value> values = {
        {"EMPRESA", Value::Number(1)},
        {"1", Value::Number(101)},
        {"ID_ENTIDADE", Value::Number(1)},
        {"CODIGO_EMPRESA", Value::Number(1)},
        {"ID_INTEGRACAO_NEOGRID", Value::Number(1)},
        {"DATA_INICIAL", Value::Date(erp::DemoPeriodStart())},
        {"DATA_FINAL", Value::Date(erp::DemoPeriodEnd())},
        {"DATA_ESTOQUE", Value::Date(erp::DemoPeriodStart())},
        {"P1", Value::Text("%A%")},
        {"N1", Value::Number(900)},
        {"N2", Value::Number(1)},
        {"N3", Value::Number(101)},
        {"N4", Value::Text("N")},
        {"N5", Value::Number(1)},
        {"N6", Value::Text("/tmp/saida")},
        {"N7", Value::Text("AB")},
        {"O1", Value::Number(900)},
        {"O2", Value::Number(1)},
    };
    data::Connection connection(erp::CreateErpEngine(), "Corpus");
    Connect(connection, database, "admin");
    const auto statements = testsupport::ModuleStatements();
    ASSERT_GE(statements.size(), 30u);  // the file was read
    int withRows = 0;
    for (const auto& sql : statements) {
        data::Query query(connection, "Corpus");
        query.SetUnidirectional(true);
        query.SetSQLText(sql);
        for (const auto& param : query.Params()) {
            const auto value = values.find(data::UpperAscii(param->Name()));
            ASSERT_NE(value, values.end()) << "parâmetro sem valor de teste: " << param->Name() << "\n" << sql;
            param->SetValue(value->second);
        }
        try {
            if (data::Tokenize(sql).front().value != "SELECT") {
                query.ExecSQL();
                continue;
            }
            query.Open();
            for (; !query.Eof(); query.Next())
                for (int i = 0; i < query.FieldCount(); ++i) query.Fields(i).AsText();
            withRows += query.RecNo() > 0;
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    // the demo data gives most of the statements rows to work on
    EXPECT_GE(withRows, static_cast<int>(statements.size()) / 2);
}

class ErpRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = sessiontest::CreateTestDatabase(dir.Path());
        Connect(connection, database, sessiontest::kAdminPassword);
    }

    std::string One(const std::string& sql) {
        data::Query query(connection, "Q");
        query.SetSQLText(sql);
        query.Open();
        return query.Fields(0).IsNull() ? "<null>" : query.Fields(0).AsText();
    }

    void Exec(const std::string& sql) {
        data::Query query(connection, "Q");
        query.SetSQLText(sql);
        query.ExecSQL();
    }

    int RefusalCode(const std::string& sql) {
        try {
            Exec(sql);
        } catch (const data::EngineError& error) {
            return error.Code();
        }
        return 0;
    }

    testsupport::TempDir dir;
    std::filesystem::path database;
    data::Connection connection{erp::CreateErpEngine(), "ERP"};
};

TEST_F(ErpRoutinesTest, SessionCompanyPermissionsAndFlags) {
    EXPECT_EQ(One("select korax.pkg_korax.get_empresa from dual"), "0");
    Exec("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(1); END;");
    EXPECT_EQ(One("select KORAX.PKG_KORAX.Get_Empresa from dual"), "1");
    EXPECT_EQ(RefusalCode("BEGIN KORAX.PKG_KORAX.SET_EMPRESA(2); END;"), 20001);  // not permitted
    EXPECT_EQ(One("select KORAX.PKG_KORAX.Get_Empresa from dual"), "1");          // unchanged
    EXPECT_EQ(One("select count(*) from korax_fis.empresa where korax.permissao_empresa(codigo_empresa) = 1"), "1");
    // no prohibition set: null, read as 0 by the module
    EXPECT_EQ(One("select korax.pkg_korax.get_NO_UPDATE from dual"), "<null>");
    sessiontest::SqliteExec(database, "update korax__usuario set no_update = 1");
    EXPECT_EQ(One("select NVL(korax.pkg_korax.get_NO_UPDATE,0) from dual"), "1");
    EXPECT_EQ(One("select korax.so_numero('11.222.333/0001-81') from dual"), "11222333000181");
    EXPECT_EQ(One("select korax.so_numero('sem dígitos') from dual"), "<null>");
    EXPECT_EQ(RefusalCode("select korax_ven.sq_nao_existe.nextval from dual"), 2289);
}

TEST_F(ErpRoutinesTest, StockBalanceOnADateMayBeNegative) {
    sessiontest::SqliteExec(database,
                            "insert into korax_mat__movimento_estoque (sequencial_movimento, codigo_material,"
                            " codigo_almoxarifado, data_movimento, tipo_movimento, quantidade) values"
                            " (1, 7, 1, 45352, 'E', 10), (2, 7, 1, 45355.5, 'S', -12), (3, 7, 1, 45357, 'E', 5),"
                            " (4, 7, 2, 45350, 'E', 99)");
    const auto balance = [&](const char* date) {
        return One("select korax_mat.estoque_atual_almoxarifado(7, 1, to_date('" + std::string(date) +
                   "','DD/MM/YYYY')) from dual");
    };
    EXPECT_EQ(balance("29/02/2024"), "0");   // before any movement
    EXPECT_EQ(balance("01/03/2024"), "10");  // the day of the entry counts
    EXPECT_EQ(balance("04/03/2024"), "-2");  // an exit at noon of that day counts too
    EXPECT_EQ(balance("10/03/2024"), "3");   // other warehouses do not
}

TEST_F(ErpRoutinesTest, RefusesWrongPasswordsAndRoles) {
    data::Connection other(erp::CreateErpEngine(), "Outra");
    try {
        Connect(other, database, "errada");
        ADD_FAILURE() << "senha errada aceita";
    } catch (const data::EngineError& error) {
        EXPECT_EQ(error.Code(), 1017);
        EXPECT_NE(std::string(error.what()).find("ORA-01017: invalid username/password; logon denied"),
                  std::string::npos);
    }
    EXPECT_EQ(RefusalCode(std::string("SET ROLE KORAX_USER IDENTIFIED BY ") + sessiontest::kRolePassword), 0);
    EXPECT_EQ(RefusalCode("SET ROLE KORAX_USER IDENTIFIED BY ERRADA"), 1979);
    EXPECT_EQ(RefusalCode("SET ROLE OUTRO_PAPEL IDENTIFIED BY X"), 1924);
    // the passwords are kept only as salted hashes
    EXPECT_EQ(One("select count(*) from korax.usuario where senha_hash like '%" +
                  std::string(sessiontest::kAdminPassword) + "%'"),
              "0");
    EXPECT_EQ(One("select substr(senha_hash, 1, 10) from korax.papel"), "$argon2id$");
}

}  // namespace
