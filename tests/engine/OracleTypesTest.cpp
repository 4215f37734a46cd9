// The ERP's column types on a PostgreSQL server: each Oracle type is created
// as its server type and read back by the engine's catalogue as the type it
// was declared with, so that the passes convert and check values alike on
// every target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OracleTypes.h"

#ifdef ENGINE_TESTS_ON_POSTGRES
#include "ParameterList.h"
#include "PgCluster.h"
#include "PgEngine.h"
#include "PgSession.h"
#include "PostgresEngine.h"
#endif

namespace enginetest {

namespace {

struct TypeCase {
    const char* declared;   // as a table declares it
    const char* createdAs;  // its type on the server
    const char* readBack;   // as the catalogue reads it back
};

const std::vector<TypeCase> kTypes = {
    // numbers keep their precision and scale
    {"NUMBER", "numeric", "NUMBER"},
    // (the server writes a precision alone with its scale 0)
    {"NUMBER(10)", "numeric(10)", "NUMBER(10,0)"},
    {"NUMBER(15,2)", "numeric(15,2)", "NUMBER(15,2)"},
    // Oracle's names in any letter case
    {"number(5,1)", "numeric(5,1)", "NUMBER(5,1)"},
    // text lengths in bytes and in characters: the same server type, told apart by the column's comment
    {"VARCHAR2(30)", "varchar(30)", "VARCHAR2(30)"},
    {"NVARCHAR2(3)", "varchar(3)", "NVARCHAR2(3)"},
    {"CHAR(2)", "CHAR(2)", "CHAR(2)"},
    {"NCHAR(2)", "char(2)", "NCHAR(2)"},
    // a DATE keeps whole seconds
    {"DATE", "timestamp(0)", "DATE"},
    {"CLOB", "text", "CLOB"},
    {"BLOB", "bytea", "BLOB"},
    // types the server reads as its own
    {"INTEGER", "INTEGER", "INTEGER"},
    {"FLOAT", "FLOAT", "FLOAT"},
};

}  // namespace

TEST(OracleTypes, EachTypeIsCreatedAsItsServerType) {
    for (const auto& type : kTypes)
        EXPECT_EQ(engine::PostgresColumnType(type.declared), type.createdAs) << type.declared;
}

TEST(OracleTypes, TheServersNamesReadBackAsOracleTypes) {
    struct ReadCase {
        const char* formatted;  // as pg_catalog.format_type writes it
        const char* comment;
        const char* declared;
    };
    const std::vector<ReadCase> cases = {
        {"numeric(15,2)", "", "NUMBER(15,2)"},
        {"numeric", "", "NUMBER"},
        {"integer", "", "INTEGER"},
        {"bigint", "", "INTEGER"},
        {"smallint", "", "INTEGER"},
        {"double precision", "", "FLOAT"},
        {"real", "", "FLOAT"},
        {"character varying(4)", "", "VARCHAR2(4)"},
        {"character varying(4)", "nvarchar2(4)", "NVARCHAR2(4)"},
        // a comment naming another length or type is no national type
        {"character varying(4)", "NVARCHAR2(5)", "VARCHAR2(4)"},
        {"character varying(4)", "uma observação", "VARCHAR2(4)"},
        {"character(1)", "NCHAR(1)", "NCHAR(1)"},
        {"character(1)", "", "CHAR(1)"},
        {"timestamp(0) without time zone", "", "DATE"},
        {"timestamp with time zone", "", "DATE"},
        {"date", "", "DATE"},
        {"text", "", "CLOB"},
        {"bytea", "", "BLOB"},
        // a type with no Oracle counterpart stays as the server names it
        {"boolean", "", "boolean"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::OracleColumnType(c.formatted, c.comment), c.declared) << c.formatted << " / " << c.comment;
}

#ifdef ENGINE_TESTS_ON_POSTGRES

// Created on the server as the ERP's tables are, each column is read back
// by the engine's catalogue as the type it was declared with.
TEST(OracleTypes, TheCatalogueReadsBackWhatWasDeclared) {
    auto& cluster = testsupport::PgClusterEnvironment::Cluster();
    const std::string database = cluster.CreateDatabase();
    std::string create = "CREATE SCHEMA k; CREATE TABLE k.t (";
    std::string comments;
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        const std::string column = "c" + std::to_string(i);
        create += (i ? ", " : "") + column + " " + engine::PostgresColumnType(kTypes[i].declared);
        const std::string comment = engine::PostgresTypeComment(kTypes[i].declared);
        if (!comment.empty()) comments += "COMMENT ON COLUMN k.t." + column + " IS '" + comment + "';";
    }
    cluster.Execute(database, create + ");" + comments);

    data::ParameterList parameters;
    parameters.Set("Database", cluster.KeywordText(database));
    parameters.Set("User_Name", testsupport::PgCluster::kSuperuser);
    const auto session = data::PgEngine().Open(parameters);
    const auto columns = engine::PostgresCatalog(dynamic_cast<data::PgSession&>(*session))->Columns("k__t");
    ASSERT_EQ(columns.size(), kTypes.size());
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        EXPECT_EQ(columns[i].declared, kTypes[i].readBack) << kTypes[i].declared;
}

#endif

}  // namespace enginetest
