// Every statement the module sends, printed for PostgreSQL and run by the
// server against the ERP's (empty) tables inside a transaction that is
// rolled back, its parameters bound as the module binds them: dates to the
// DATA_ ones, the search dialog's pattern P1 as text, numbers to the others.
#include <gtest/gtest.h>

#include <set>

#include "DataError.h"
#include "EngineTestSupport.h"
#include "PgCluster.h"
#include "Schema.h"
#include "StatementFile.h"

namespace enginetest {

namespace {

std::string PostgresType(std::string_view oracle) {
    std::string type(oracle);
    const auto replace = [&](const std::string& from, const std::string& to) {
        if (type.rfind(from, 0) == 0) type = to + type.substr(from.size());
    };
    replace("NUMBER", "numeric");
    replace("VARCHAR2", "varchar");
    replace("NVARCHAR2", "varchar");
    replace("CHAR", "char");
    replace("DATE", "timestamp(0)");
    replace("CLOB", "text");
    return type;
}

// The ERP's tables and sequences, and as server functions the routines the
// module calls with a column (their answers do not matter here).
std::string ErpSchemaSql() {
    std::string sql;
    std::set<std::string_view> schemas;
    for (const auto& table : erp::Tables()) schemas.insert(table.schema);
    for (const auto& sequence : erp::Sequences()) schemas.insert(sequence.schema);
    for (const auto& schema : schemas) sql += "CREATE SCHEMA IF NOT EXISTS " + std::string(schema) + ";";
    for (const auto& table : erp::Tables()) {
        sql += "CREATE TABLE " + std::string(table.schema) + "." + std::string(table.name) + " (";
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            sql += (i ? ", " : "") + std::string(table.columns[i].name) + " " + PostgresType(table.columns[i].type);
        sql += ");";
    }
    for (const auto& sequence : erp::Sequences())
        sql += "CREATE SEQUENCE " + std::string(sequence.schema) + "." + std::string(sequence.name) + ";";
    sql +=
        "CREATE FUNCTION korax.so_numero(t text) RETURNS text LANGUAGE sql AS $$SELECT t$$;"
        "CREATE FUNCTION korax.permissao_empresa(e numeric) RETURNS numeric LANGUAGE sql AS $$SELECT 1::numeric$$;"
        "CREATE FUNCTION korax_mat.estoque_atual_almoxarifado(m numeric, a numeric, d timestamp) RETURNS numeric "
        "LANGUAGE sql AS $$SELECT 0::numeric$$;";
    return sql;
}

// The ERP's routines the statements name, doing nothing.
void AddErpRoutines(engine::RoutineRegistry& registry) {
    const auto none = [](engine::RoutineContext&, const std::vector<data::Value>&) { return data::Value(); };
    for (const char* name :
         {"KORAX.SET_NLS_PARAMETERS", "KORAX.PKG_KORAX.SET_EMPRESA", "KORAX.PKG_KORAX.GET_EMPRESA",
          "KORAX.PKG_KORAX.GET_NO_INSERT", "KORAX.PKG_KORAX.GET_NO_UPDATE", "KORAX.PKG_KORAX.GET_NO_DELETE",
          "KORAX.PERMISSAO_EMPRESA", "KORAX.SO_NUMERO", "KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO"})
        registry.Add(name, none);
}

}  // namespace

// Through libpq and through ODBC alike.
class PgCorpus : public ::testing::TestWithParam<Reach> {};

TEST_P(PgCorpus, EveryModuleStatementRunsOnTheServer) {
    // the module's statement files and the corpus of those built elsewhere
    const auto statements = testsupport::ModuleStatements();
    ASSERT_GE(statements.size(), 45u);
    EngineFixture f(GetParam());
    f.Setup(ErpSchemaSql());
    AddErpRoutines(f.Registry());
    f.Reopen();
    int checked = 0;
    for (const auto& sql : statements) {
        if (sql.rfind("SET ROLE", 0) == 0) continue;  // the registry here has no role check
        try {
            auto statement = f.Session().Prepare(sql);
            for (int i = 0; i < statement->ParameterCount(); ++i) {
                const bool date = statement->ParameterName(i).find("ata_") != std::string::npos ||
                                  statement->ParameterName(i).find("ATA_") != std::string::npos;
                const bool pattern = statement->ParameterName(i) == "P1";
                statement->Bind(i, date      ? data::Value::Date(45000)
                                   : pattern ? data::Value::Text("A%")
                                             : data::Value::Integer(1));
            }
            for (int i = 0; i < statement->ColumnCount(); ++i) statement->Column(i);
            f.Session().BeginTransaction();
            try {
                while (statement->Step()) {
                }
            } catch (const data::EngineError& e) {
                // NULL in a key column: the statement reached its table.
                if (e.Code() != 1400) {
                    f.Session().Rollback();
                    throw;
                }
            }
            f.Session().Rollback();
            ++checked;
        } catch (const data::DataError& e) {
            ADD_FAILURE() << e.what() << "\n" << sql;
        }
    }
    EXPECT_EQ(checked, static_cast<int>(statements.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Clients, PgCorpus, PostgresClients(), TargetName);

}  // namespace enginetest
