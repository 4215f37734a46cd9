// Values of the ERP that would break a record: line breaks and NUL bytes in
// names and descriptions that a statement writes as they are stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "GenerationFixture.h"
#include "MtrixLayouts.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generationtest {

namespace {

// Splits at each CR LF, after skipping a UTF-8 byte order mark. Text after the last CR LF is
// dropped, so a file whose final record lacks its line end gives one line fewer than its records.
// A lone CR or LF stays inside its line.
std::vector<std::string> Lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start));
    return lines;
}

// Counts UTF-8 characters rather than bytes by skipping continuation bytes (10xxxxxx): "não" is 4
// bytes but counts as 3. The layout's width is compared in this unit.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// An SQL expression, not a finished value: it is spliced unquoted into the updates so that the
// database builds the text. It holds one CR LF pair, one lone LF, one lone CR and one NUL.
const char* const kBroken = "'Nome'||char(13)||char(10)||'quebrado'||char(10)||'em'||char(13)||'linhas'||char(0)||'!'";

class MtrixHostileValues : public GenerationFixture {
protected:
    std::filesystem::path FixtureScript() const override { return DataFolder() / "mtrix" / "fixture.sql"; }
};

}  // namespace

TEST_F(MtrixHostileValues, EveryRecordStaysOneLineOfItsWidth) {
    // The updates have no where clause, so whichever rows the integration selects carry the broken
    // text.
    Exec(std::string("update korax_fin__cliente set razao_social = ") + kBroken + ";" +
         "update korax_fin__representante set razao_social = " + kBroken + ";" +
         "update korax_mat__fornecedor set razao_social = " + kBroken + ";" +
         "update korax_mat__material set descricao = " + kBroken + ";");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    const auto& outcome = dataModule.Outcomes().at(0);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.message;

    struct Kind {
        const char* prefix;
        const generation::PositionalLayout& detail;
        const char* tag;  // of the detail records
    };
    for (const Kind& kind : {Kind{"CLIENTES", generation::mtrix::MovimentoClientes(), "D"},
                             Kind{"FORCAVENDAS", generation::mtrix::MovimentoForcaVendas(), "D"},
                             Kind{"PRODUTOS", generation::mtrix::MovimentoProduto(), "V"}}) {
        SCOPED_TRACE(kind.prefix);
        const auto file = std::find_if(outcome.files.begin(), outcome.files.end(), [&](const auto& generated) {
            return generated.path.filename().string().starts_with(kind.prefix);
        });
        ASSERT_NE(file, outcome.files.end());
        const std::string content = ReadFile(file->path);
        EXPECT_EQ(content.find('\0'), std::string::npos);
        const auto lines = Lines(content);
        // one physical line per record written, no stray break inside one
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), file->lines);
        // Lines() counts CR LF pairs while this counts every LF. Both equal the record count only
        // if no lone LF is left inside a record.
        EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), file->lines);
        std::size_t details = 0;
        for (const auto& line : lines) {
            // The layout gives the width of detail records only, so records with another tag are
            // passed over.
            if (!line.starts_with(kind.tag)) continue;
            ++details;
            EXPECT_EQ(Characters(line), static_cast<std::size_t>(kind.detail.Width())) << line;
        }
        // Without this, a file with no detail record would pass with no width checked.
        EXPECT_GT(details, 0u);
        // Proves that the broken name reached the file, and that its CR LF was removed with no
        // blank put in its place.
        EXPECT_NE(content.find("Nomequebrado"), std::string::npos) << content;
    }
}

TEST_F(GenerationFixture, NulBytesLeaveTheDelimitedFiles) {
    Exec(std::string("update korax_fin__cliente set razao_social = ") + kBroken);
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    const auto& outcome = dataModule.Outcomes().at(0);
    ASSERT_TRUE(outcome.Succeeded()) << outcome.message;
    for (const auto& file : outcome.files) {
        const std::string content = ReadFile(file.path);
        EXPECT_EQ(content.find('\0'), std::string::npos) << file.path;
        // Lines() splits only at CR LF, so a pair left inside a name would add a line and break
        // this equality, while a lone LF or CR would not.
        EXPECT_EQ(static_cast<std::int64_t>(Lines(content).size()), file.lines) << file.path;
    }
}

}  // namespace generationtest
