// Field text, file paths and the exchange file itself; every statement of the
// run is the text of its .sql file and in the engine's corpus.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "ExchangeFile.h"
#include "FormatSettings.h"
#include "GenerationError.h"
#include "RecordWriters.h"
#include "StatementFile.h"
#include "Statements.h"
#include "TempDir.h"

namespace generationtest {

namespace {

using data::Value;

std::string Text(const Value& value) {
    std::string line;
    generation::AppendFieldText(value, line);
    return line;
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(FieldText, NumbersAsPlainDecimals) {
    struct Case {
        const char* name;
        Value value;
        char separator;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{
             {"null is empty", Value(), '.', ""},
             {"text unchanged", Value::Text(" a;b "), '.', " a;b "},
             {"integer", Value::Integer(-1234), '.', "-1234"},
             {"whole double without .0", Value::Number(12500), '.', "12500"},
             {"large whole double without exponent", Value::Number(123456789012345.0), '.', "123456789012345"},
             {"negative zero", Value::Number(-0.0), '.', "0"},
             {"fraction with the regional separator", Value::Number(3062.5), ',', "3062,5"},
             {"fraction with a point", Value::Number(-0.25), '.', "-0.25"},
             {"tiny fraction without exponent", Value::Number(1e-7), '.', "0.0000001"},
             {"beyond 2^53 without exponent", Value::Number(1e20), '.', "100000000000000000000"},
         }) {
        session::ModuleFormatSettings().decimalSeparator = c.separator;
        EXPECT_EQ(Text(c.value), c.expected) << c.name;
    }
    session::ModuleFormatSettings().decimalSeparator = '.';
}

TEST(ExchangeFilePath, JoinsAndRefuses) {
    EXPECT_EQ(generation::ExchangeFilePath("/a/b", "X.txt"), "/a/b/X.txt");
    EXPECT_EQ(generation::ExchangeFilePath("/a/b/", "X.txt"), "/a/b/X.txt");
    // a folder that would put the files where the process runs, or above the one configured
    for (const char* folder : {"", "   ", "saida", "./saida", "/a/../b", "/a/..", "/a/b/../../etc"})
        EXPECT_THROW(generation::ExchangeFilePath(folder, "X.txt"), generation::GenerationError)
            << "'" << folder << "'";
    EXPECT_EQ(generation::ExchangeFilePath("/a/..b/", "X.txt"), "/a/..b/X.txt");  // a name, not a step up
    // a file name (a configured acronym goes into Mtrix names) never leaves its folder nor breaks a line
    for (const char* name : {"", ".", "..", "../X.txt", "a/b.txt", "A\nB.txt", "A\rB.txt", "A\tB.txt", "A\x7f"})
        EXPECT_THROW(generation::ExchangeFilePath("/a", name), generation::GenerationError) << name;
    try {
        generation::ExchangeFilePath("/a", "VENDASA\nB.TXT");
    } catch (const generation::GenerationError& error) {
        EXPECT_EQ(std::string(error.what()), "Nome de arquivo inválido: 'VENDASA\\nB.TXT' (pasta /a)");
    }
}

TEST(ExchangeFile, WritesBomAndCrLfOnlyWhenCommitted) {
    testsupport::TempDir dir;
    const auto path = dir.File("A.txt");
    {
        generation::ExchangeFile file(path);
        file.WriteLine("H;1");
        file.WriteLine("");
        file.WriteLine("E");
        EXPECT_FALSE(std::filesystem::exists(path));  // nothing under the final name before the end
        file.Commit();
        EXPECT_EQ(file.Lines(), 3);
    }
    EXPECT_EQ(Read(path), "\xEF\xBB\xBFH;1\r\n\r\nE\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & 0044, 0u) << "the file is readable as any other file the user makes";

    {
        // a writer that fails never commits: the old file stays, no temporary file remains
        generation::ExchangeFile file(path);
        for (int i = 0; i < 100000; ++i) file.WriteLine("linha que passa do tamanho do buffer");
    }
    EXPECT_EQ(Read(path), "\xEF\xBB\xBFH;1\r\n\r\nE\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    EXPECT_TRUE(std::filesystem::exists(path));
    // a missing folder is refused with the file's name
    try {
        generation::ExchangeFile file(dir.File("nada") / "B.txt");
        FAIL() << "a file in a missing folder was created";
    } catch (const generation::GenerationError& error) {
        EXPECT_NE(std::string(error.what()).find("nada/B.txt"), std::string::npos) << error.what();
    }
}

TEST(RunStatements, AreTheTextsOfTheirFilesAndInTheEngineCorpus) {
    // Each statement the run sends is its file's text byte for byte, without
    // the file's last line break, and the engine's corpus reads that file.
    namespace s = generation::statements;
    const std::vector<std::pair<std::string, std::string (*)()>> statements = {
        {"Q_EmpresaSelecionada", s::Q_EmpresaSelecionada},
        {"Q_historico", s::Q_historico},
        {"Q_Cabecalho", s::Q_Cabecalho},
        {"Q_CabecalhoMovimento", s::Q_CabecalhoMovimento},
        {"Q_Fim", s::Q_Fim},
        {"Q_Produto", s::Q_Produto},
        {"Q_CDS", s::Q_CDS},
        {"Q_PosicaoEstoque", s::Q_PosicaoEstoque},
        {"Q_Vendas", s::Q_Vendas},
        {"Q_Clientes", s::Q_Clientes},
        {"Q_ResumoVendas", s::Q_ResumoVendas},
        {"Q_MTrixv11CabecalhoVenda", s::Q_MTrixv11CabecalhoVenda},
        {"Q_MTrixv11MovimentoVenda", s::Q_MTrixv11MovimentoVenda},
        {"Q_MTrixv11CabecalhoEstoque", s::Q_MTrixv11CabecalhoEstoque},
        {"Q_MTrixv11MovimentoEstoque", s::Q_MTrixv11MovimentoEstoque},
        {"Q_MTrixv11CabecalhoClientes", s::Q_MTrixv11CabecalhoClientes},
        {"Q_MTrixv11MovimentoClientes", s::Q_MTrixv11MovimentoClientes},
        {"Q_MTrixv11CabecalhoForcaVendas", s::Q_MTrixv11CabecalhoForcaVendas},
        {"Q_MTrixv11MovimentoForcaVendas", s::Q_MTrixv11MovimentoForcaVendas},
        {"Q_MTrixv11CabecalhoProduto", s::Q_MTrixv11CabecalhoProduto},
        {"Q_MTrixv11IdentificacaoProduto", s::Q_MTrixv11IdentificacaoProduto},
        {"Q_MTrixv11MovimentoProduto", s::Q_MTrixv11MovimentoProduto},
    };
    const auto corpus = testsupport::ModuleStatements();
    for (const auto& [name, statement] : statements) {
        const std::string file = Read(std::filesystem::path(GENERATION_STATEMENTS) / (name + ".sql"));
        ASSERT_FALSE(file.empty()) << "sql/" << name << ".sql vazio ou ausente";
        EXPECT_EQ(statement() + "\n", file) << name;
        EXPECT_NE(std::find(corpus.begin(), corpus.end(), file), corpus.end()) << name << " fora do corpus do motor";
    }
}

}  // namespace generationtest
