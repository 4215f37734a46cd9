// The positional record writer: null forms and the values a field cannot hold.
#include <gtest/gtest.h>

#include <fstream>

#include "Connection.h"
#include "ExchangeFile.h"
#include "GenerationError.h"
#include "MtrixLayouts.h"
#include "Query.h"
#include "RecordWriters.h"
#include "SqliteEngine.h"
#include "TempDir.h"

namespace generationtest {

namespace {

using generation::FieldLimit;

// Runs the positional writer against a fresh SQLite database and compares the bytes it leaves on
// disk. Row builds a select of literals, so no table is needed. Write sends its rows through the
// writer into an exchange file, commits the file and reads it back. Both fixture tests share
// kLayout, whose column names must match those Row and its callers select. A refused value
// surfaces as a GenerationError thrown out of Write. The last test stands apart and pins the total
// widths of the Mtrix layouts.
class PositionalWriter : public ::testing::Test {
protected:
    PositionalWriter() : connection(std::make_shared<data::SqliteEngine>(), "Teste") {
        connection.SetDatabase(dir.File("t.db").string());
        connection.Params().Set("OpenMode", "Create");
    }

    // Writes the rows of `sql` with `layout` into a file; its text without BOM and CR LF.
    std::string Write(const std::string& sql, const generation::PositionalLayout& layout) {
        data::Query query(connection, "Q_Teste");
        query.SetSQLText(sql);
        query.SetUnidirectional(true);
        query.Open();
        generation::ExchangeFile file(dir.File("VENDAS.TXT"));
        generation::gravar_linhas_posicionais(query, file, layout);
        // Reached only if every row was accepted: an exception from the writer skips it, and the
        // uncommitted file never gets its final name.
        file.Commit();
        std::ifstream in(dir.File("VENDAS.TXT"), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        // Drops just the three BOM bytes. Each record keeps its CR LF, so expected texts spell out
        // \r\n.
        return text.substr(3);
    }

    // Declared before the connection so that it is destroyed after it, since the database file
    // lives in this folder.
    testsupport::TempDir dir;
    data::Connection connection;
};

// Three parts: the fields written, 1 + 5 + 6 = 12 characters a record; the numeric columns checked
// against a limit, each with the field name its message reports; and the columns that identify the
// row, giving "nota N1, produto P9: ".
const generation::PositionalLayout kLayout{{{"tipo", 1}, {"nome", 5}, {"quantidade", 6, {}, "0000.0"}},
                                           {{"valor_quantidade", FieldLimit::Quantity, "quantidade"},
                                            {"valor_preco", FieldLimit::UnitPrice, "valor_unitario"},
                                            {"valor_estoque", FieldLimit::Stock, "quantidade_estoque"},
                                            {"valor_cep", FieldLimit::PostalCode, "cep_cliente"}},
                                           {{"nota", "nota"}, {"produto", "produto"}}};

// The caller names the columns in `values`. In the second half of a union all they may stay bare,
// because SQL takes the names from the first select and matches by position.
std::string Row(const std::string& values) { return "select 'D' tipo, " + values + " , 'N1' nota, 'P9' produto"; }

}  // namespace

// The second row also sits on accepted edges: price 9999999 is 99999.99, the highest allowed, and
// the postal code has exactly eight digits.
TEST_F(PositionalWriter, NullFieldsKeepTheRecordWidth) {
    // a null text is blanks of its width, a null number pattern its zero form; columns after the fields are not written
    EXPECT_EQ(Write(Row("null nome, null quantidade, 1 valor_quantidade, 1 valor_preco, 1 valor_estoque, "
                        "'1' valor_cep") +
                        " union all " + Row("'ABCDE', '0012.5', 125000, 9999999, 0, '12345678'"),
                    kLayout),
              "D     0000.0\r\nDABCDE0012.5\r\n");
}

TEST_F(PositionalWriter, RefusesValuesTheirFieldsCannotHold) {
    struct Case {
        const char* name;
        // Pasted into the SQL as they stand, so the postal code carries its own quotes.
        const char *quantity, *price, *stock, *cep;
        std::string message;
    };
    // Each case breaks one limit and leaves the other values valid. Quantities and stock arrive
    // multiplied by 10000 and prices by 100, while messages show the real value: 123456.7 is
    // reported as 12.34567, and price -1 as -0.01.
    for (const Case& c : std::vector<Case>{
             {"quantity with five decimals", "123456.7", "1", "1", "'1'",
              "nota N1, produto P9: o campo quantidade não comporta o valor 12.34567 (no máximo "
              "15 dígitos inteiros (14 se negativa) e 4 decimais)"},
             {"quantity of 16 integer digits", "1e19", "1", "1", "'1'",
              "o campo quantidade não comporta o valor 1000000000000000 "},
             {"negative quantity of 15 integer digits", "-1e18", "1", "1", "'1'",
              "o campo quantidade não comporta o valor -100000000000000 "},
             {"unit price of 100000.00", "1", "10000000", "1", "'1'",
              "o campo valor_unitario não comporta o valor 100000 (de 0.00 a 99999.99)"},
             {"negative unit price", "1", "-1", "1", "'1'", "o campo valor_unitario não comporta o valor -0.01 "},
             {"stock with five decimals", "1", "1", "0.5", "'1'",
              "o campo quantidade_estoque não comporta o valor 0.00005 "},
             {"postal code of nine digits", "1", "1", "1", "'123456789'",
              "o campo cep_cliente não comporta o valor 123456789 (no máximo 8 dígitos)"},
         }) {
        try {
            Write(Row(std::string("'ABCDE' nome, '0001.0' quantidade, ") + c.quantity + " valor_quantidade, " +
                      c.price + " valor_preco, " + c.stock + " valor_estoque, " + c.cep + " valor_cep"),
                  kLayout);
            // Getting here means the writer accepted the value; the loop still goes on to the
            // remaining cases.
            ADD_FAILURE() << c.name << ": gravado";
        } catch (const generation::GenerationError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
    // the refused file is not there
    EXPECT_FALSE(std::filesystem::exists(dir.File("VENDAS.TXT")));
}

// Fields are found by their offset, so one changed width shifts all that follow. The totals catch
// that, but not two changes that cancel out.
TEST(MtrixLayouts, RecordWidths) {
    namespace m = generation::mtrix;
    EXPECT_EQ(m::CabecalhoVenda().Width(), 22);
    EXPECT_EQ(m::MovimentoVenda().Width(), 177);
    EXPECT_EQ(m::CabecalhoEstoque().Width(), 30);
    EXPECT_EQ(m::MovimentoEstoque().Width(), 81);
    EXPECT_EQ(m::CabecalhoClientes().Width(), 22);
    EXPECT_EQ(m::MovimentoClientes().Width(), 326);
    EXPECT_EQ(m::CabecalhoForcaVendas().Width(), 22);
    EXPECT_EQ(m::MovimentoForcaVendas().Width(), 229);
    EXPECT_EQ(m::CabecalhoProduto().Width(), 19);
    EXPECT_EQ(m::IdentificacaoProduto().Width(), 15);
    EXPECT_EQ(m::MovimentoProduto().Width(), 277);
}

}  // namespace generationtest
