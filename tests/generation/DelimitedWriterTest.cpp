// The delimited record writer: the statement's columns are the layout's
// fields, in number and names, before a line is written.
#include <gtest/gtest.h>

#include <fstream>

#include "Connection.h"
#include "ExchangeFile.h"
#include "GenerationError.h"
#include "Query.h"
#include "RecordWriters.h"
#include "SqliteEngine.h"
#include "TempDir.h"

namespace generationtest {

namespace {

using generation::FieldFormat;

// Runs real SQLite queries through gravar_linhas_delimitadas with a three-field layout and
// compares what comes out. Write turns either result, the file's text or the error message, into
// one string, so accepted and refused statements share a single table. The check happens before
// the first line is written, and a refused statement must leave no file behind.
const generation::DelimitedLayout kHeader{
    {{"tipo_registro", FieldFormat{}}, {"cnpj_distribuidor", FieldFormat{}}, {"data_arquivo", FieldFormat{}}}};

class DelimitedWriter : public ::testing::Test {
protected:
    DelimitedWriter() : connection(std::make_shared<data::SqliteEngine>(), "Teste") {
        connection.SetDatabase(dir.File("t.db").string());
        connection.Params().Set("OpenMode", "Create");
    }

    // The file's text without BOM, or the writer's failure; "(nenhum)" when no file was left.
    std::string Write(const std::string& sql) {
        // The query's name is part of the expected messages, which quote Q_Teste.
        data::Query query(connection, "Q_Teste");
        query.SetSQLText(sql);
        query.SetUnidirectional(true);
        query.Open();
        // Removes the file of an earlier call, so that the existence check after a failure speaks
        // of this call alone.
        std::filesystem::remove(dir.File("CADSITE.txt"));
        try {
            // Declared inside the try block: on an exception it is destroyed before the handler
            // runs, so the handler sees the folder after its cleanup.
            generation::ExchangeFile file(dir.File("CADSITE.txt"));
            generation::gravar_linhas_delimitadas(query, file, kHeader);
            file.Commit();
        } catch (const generation::GenerationError& error) {
            return std::string("falha: ") + error.what() +
                   (std::filesystem::exists(dir.File("CADSITE.txt")) ? " (arquivo deixado)" : "");
        }
        std::ifstream in(dir.File("CADSITE.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}).substr(3);
    }

    // Declared before the connection, so it exists when the constructor asks for the database path
    // and is destroyed after the connection.
    testsupport::TempDir dir;
    data::Connection connection;
};

}  // namespace

TEST_F(DelimitedWriter, ColumnsMustBeTheLayoutsFields) {
    struct Case {
        const char* name;
        const char* sql;
        const char* expected;
    };
    // Names match in any letter case, but order counts. In the first case the ";" inside '12;3' is
    // dropped, giving 123, since it would otherwise split the field in two.
    for (const Case& c : std::vector<Case>{
             {"the layout's columns, in any letter case",
              "select 'H' tipo_registro, '12;3' CNPJ_DISTRIBUIDOR, "
              "'20240630' data_arquivo",
              "H;123;20240630\r\n"},
             {"a field missing", "select 'H' tipo_registro, '123' cnpj_distribuidor",
              "falha: a consulta Q_Teste tem 2 colunas; o registro tem 3 campos"},
             {"a column more: a field that would shift the record",
              "select 'H' tipo_registro, '123' cnpj_distribuidor, '20240630' data_arquivo, 1 extra",
              "falha: a consulta Q_Teste tem 4 colunas; o registro tem 3 campos"},
             {"two fields swapped", "select 'H' tipo_registro, '20240630' data_arquivo, '123' cnpj_distribuidor",
              "falha: a coluna 2 da consulta Q_Teste é data_arquivo; o campo 2 do registro é cnpj_distribuidor"},
         })
        EXPECT_EQ(Write(c.sql), c.expected) << c.name;
}

}  // namespace generationtest
