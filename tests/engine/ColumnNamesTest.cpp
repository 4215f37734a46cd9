// Result column names, types and origins as Oracle and the data layer see them.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace enginetest {

namespace {

const char* TypeName(data::FieldType type) {
    switch (type) {
        case data::FieldType::Unknown: return "Unknown";
        case data::FieldType::Integer: return "Integer";
        case data::FieldType::Number: return "Number";
        case data::FieldType::Text: return "Text";
        case data::FieldType::DateTime: return "DateTime";
        case data::FieldType::Blob: return "Blob";
    }
    return "?";
}

std::string Describe(data::EngineSession& session, const std::string& sql) {
    auto statement = session.Prepare(sql);
    std::string out;
    for (int i = 0; i < statement->ColumnCount(); ++i) {
        const data::ColumnInfo info = statement->Column(i);
        out += (i ? "," : "") + info.name + ":" + TypeName(info.type);
        if (!info.originTable.empty()) out += "@" + info.originTable + "." + info.originColumn;
    }
    return out;
}

}  // namespace

using ColumnNames = OnTargets;

TEST_P(ColumnNames, AsOracleReportsThem) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE korax_ven__produto_neogrid (id_produto_neogrid NUMBER(10) NOT NULL, "
        "integracao_ativa NUMBER(1), preco NUMBER(15,2), data_cadastro DATE, descricao VARCHAR2(60));"
        "CREATE TABLE korax_ven__produto (sequencial_produto NUMBER(10), codigo_produto VARCHAR2(14))");
    struct Case {
        const char* sql;
        const char* expected;
    };
    const Case cases[] = {
        // unquoted alias upper-cased, quoted alias exact, with and without AS
        {"select 1 empresa, 2 \"Data\", 3 as Codigo from dual", "EMPRESA:Unknown,Data:Unknown,CODIGO:Unknown"},
        // a column keeps its name without the qualifier; types from the declaration
        {"select pn.id_produto_neogrid, pn.integracao_ativa, pn.preco, pn.data_cadastro, pn.descricao "
         "from korax_ven.produto_neogrid pn",
         "ID_PRODUTO_NEOGRID:Integer@KORAX_VEN.PRODUTO_NEOGRID.id_produto_neogrid,"
         "INTEGRACAO_ATIVA:Integer@KORAX_VEN.PRODUTO_NEOGRID.integracao_ativa,"
         "PRECO:Number@KORAX_VEN.PRODUTO_NEOGRID.preco,"
         "DATA_CADASTRO:DateTime@KORAX_VEN.PRODUTO_NEOGRID.data_cadastro,"
         "DESCRICAO:Text@KORAX_VEN.PRODUTO_NEOGRID.descricao"},
        // alias.* expands in table order; joined columns keep their own table
        {"select pn.*, p.codigo_produto from korax_ven.produto_neogrid pn, korax_ven.produto p "
         "where p.sequencial_produto = pn.id_produto_neogrid",
         "ID_PRODUTO_NEOGRID:Integer@KORAX_VEN.PRODUTO_NEOGRID.id_produto_neogrid,"
         "INTEGRACAO_ATIVA:Integer@KORAX_VEN.PRODUTO_NEOGRID.integracao_ativa,"
         "PRECO:Number@KORAX_VEN.PRODUTO_NEOGRID.preco,"
         "DATA_CADASTRO:DateTime@KORAX_VEN.PRODUTO_NEOGRID.data_cadastro,"
         "DESCRICAO:Text@KORAX_VEN.PRODUTO_NEOGRID.descricao,"
         "CODIGO_PRODUTO:Text@KORAX_VEN.PRODUTO.codigo_produto"},
        // an expression is named by its text, upper-cased without blanks
        {"select nvl(null, 'x'),  1 + 1 from dual", "NVL(NULL,'X'):Text,1+1:Unknown"},
        // SYSDATE is a date; to_char is text
        {"select sysdate \"Data\", to_char(sysdate, 'YYYY') ano from dual", "Data:DateTime,ANO:Text"},
        // the columns of an inline view through t.*
        {"select t.* from (select p.codigo_produto \"Código\", p.sequencial_produto chave from korax_ven.produto p) t",
         "Código:Text@KORAX_VEN.PRODUTO.codigo_produto,CHAVE:Integer@KORAX_VEN.PRODUTO.sequencial_produto"},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(f.Session(), c.sql), c.expected) << c.sql;
}

TEST_P(ColumnNames, QuotedAliasesOfAnInnerQuery) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE korax_mat__fornecedor (codigo_fornecedor NUMBER(10), razao_social VARCHAR2(60));"
        "INSERT INTO korax_mat__fornecedor VALUES (1, 'Abc Ltda'), (2, 'abd SA'), (3, 'Xyz')");
    // the search dialog's wrapping: quoted aliases, Upper over them, LIKE with a bound text
    const std::string sql =
        "SELECT * FROM (\nselect f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" "
        "from korax_mat.fornecedor f order by f.codigo_fornecedor\n)\n/* Clausula WHERE */\n"
        "WHERE Upper(\"Razão Social\") LIKE :P1\n/* Clausula ORDER BY */\nORDER BY \"Razão Social\"";
    EXPECT_EQ(f.Run(sql, {{"P1", data::Value::Text("AB%")}}), "1|Abc Ltda;2|abd SA");
}

INSTANTIATE_TEST_SUITE_P(Targets, ColumnNames, AllTargets(), TargetName);

}  // namespace enginetest
