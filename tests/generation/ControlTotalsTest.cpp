// The control totals of a run: summed from the sales records as they are
// written, held against the sell-out summary and against the fixtures' rows
// counted by hand.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <sstream>

#include "ControlTotals.h"
#include "GenerationError.h"
#include "GenerationFixture.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace generationtest {

namespace {

using generation::Millionths;
using generation::Operation;

// Checks the fixed-point arithmetic behind the control totals, then the totals of whole runs. The
// first tests call the parsing, formatting, rounding and adding functions directly; the later ones
// run gerar_arquivos on a fixture database and compare Outcomes() with an expected summary file
// and with hand-counted rows. Quantities and values are both in millionths, so kUnit is one whole
// unit and 184'560'000 is 184.56. Each run replaces the outcomes of the one before, so figures
// needed afterwards have to be copied first.
constexpr Millionths kUnit = 1'000'000;

// The scale is the number of decimals kept in the whole number: "12.5" at scale 3 becomes 12'500,
// and "29000" becomes 29'000'000.
TEST(ControlTotals, DecimalTextToAScaledWholeNumber) {
    struct Case {
        const char* name;
        const char* text;
        int scale;
        std::int64_t expected;
    };
    // The two rounding cases belong together: 0.125 at scale 2 gives 13, but 0.1249999 must give
    // 12, which rounding digit by digit from the right would turn into 13.
    for (const Case& c : std::vector<Case>{
             {"whole number", "29000", 3, 29'000'000},
             {"point separator", "12.5", 3, 12'500},
             {"comma separator, as a workstation writes it", "12,5", 3, 12'500},
             {"Mtrix quantity with leading zeros", "000000000000012.5000", 4, 125'000},
             {"Mtrix negative quantity", "-00000000000009.0000", 4, -90'000},
             {"blanks around", "  00003.33 ", 2, 333},
             {"digits past the scale round half up", "0.125", 2, 13},
             {"digits past the scale round down", "0.1249999", 2, 12},
             {"a negative rounds away from zero", "-0.125", 2, -13},
             {"plus sign", "+7", 0, 7},
             {"only decimals", ".5", 1, 5},
         }) {
        EXPECT_EQ(generation::ScaledDecimal(c.text, c.scale, "o valor"), c.expected) << c.name;
    }
    // Covers text without digits, a second separator, letters, exponent notation, a doubled sign,
    // and a 20-digit number that no 64-bit integer can hold even before scaling.
    for (const char* refused : {"", " ", "-", "1.2.3", "12a", "1e5", "--1", "99999999999999999999"})
        EXPECT_THROW(generation::ScaledDecimal(refused, 2, "o valor"), generation::GenerationError) << refused;
}

// The decimals argument is a minimum and never rounds: 321 millionths with 2 asked still prints
// 0,000321, while 29 units with 3 asked are padded to 29,000. A thousands character of 0 turns
// grouping off.
TEST(ControlTotals, FiguresWrittenForPeople) {
    struct Case {
        const char* name;
        Millionths value;
        int decimals;
        char thousands;
        const char* expected;
    };
    // The lowest figure is in the table because its magnitude has no positive 64-bit counterpart,
    // so a formatter that simply negated the value would overflow.
    for (const Case& c : std::vector<Case>{
             {"centavos", 184'560'000, 2, '.', "184,56"},
             {"thousands grouped", 1'234'567'890'000, 2, '.', "1.234.567,89"},
             {"no grouping", 1'234'567'890'000, 2, 0, "1234567,89"},
             {"decimals kept to the minimum asked", 29 * kUnit, 3, '.', "29,000"},
             {"more decimals when the figure has them", 321, 2, '.', "0,000321"},
             {"zero", 0, 2, '.', "0,00"},
             {"negative", -1'500'000, 2, '.', "-1,50"},
             {"whole figure without decimals", 1000 * kUnit, 0, '.', "1.000"},
             {"the lowest figure", std::numeric_limits<Millionths>::min(), 0, 0, "-9223372036854,775808"},
         }) {
        EXPECT_EQ(generation::FormatMillionths(c.value, c.decimals, ',', c.thousands), c.expected) << c.name;
    }
}

// The result stays in millionths and only its precision drops: 1'235'000 (1.235) at 2 decimals
// becomes 1'240'000 (1.24), and its negative becomes -1'240'000.
TEST(ControlTotals, RoundedHalfAwayFromZero) {
    struct Case {
        const char* name;
        Millionths value;
        int decimals;
        Millionths expected;
    };
    for (const Case& c : std::vector<Case>{
             {"already in centavos", 409'990'000, 2, 409'990'000},
             {"a Mtrix value down to centavos", 4'916'763'018'500, 2, 4'916'763'020'000},
             {"below the half", 1'234'999, 2, 1'230'000},
             {"the half goes up", 1'235'000, 2, 1'240'000},
             {"a negative half goes down", -1'235'000, 2, -1'240'000},
             {"whole units", 2'500'000, 0, 3'000'000},
             {"six decimals: unchanged", 321, 6, 321},
         }) {
        EXPECT_EQ(generation::RoundedMillionths(c.value, c.decimals), c.expected) << c.name;
    }
    // The maximum ends in 854.775807, so rounding to whole units would go up to 855, past the
    // range; the call has to throw instead of wrapping.
    EXPECT_THROW(generation::RoundedMillionths(std::numeric_limits<Millionths>::max(), 0), generation::GenerationError);
}

// The range is checked for each operation by itself: with Vendas at the maximum, one millionth
// more is refused, yet Bonificacoes still takes it because it has its own sum.
TEST(ControlTotals, ASumPastTheRangeIsRefused) {
    generation::ControlTotals totals;
    totals.Add(Operation::Vendas, std::numeric_limits<Millionths>::max(), 0);
    EXPECT_THROW(totals.Add(Operation::Vendas, 1, 0), generation::GenerationError);
    EXPECT_NO_THROW(totals.Add(Operation::Bonificacoes, 1, 0));
}

// The SELLOUTALL file's type lines: label -> {quantity in thousandths, value in centavos}.
std::map<std::string, std::pair<std::int64_t, std::int64_t>> SummaryLines(const std::string& bytes) {
    // A file with only its title line gives an empty map, which is how an integration without
    // movement is recognised. The text must hold at least the three bytes of the mark, since
    // substr throws past the end.
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> lines;
    std::istringstream in(bytes.substr(3));  // the byte-order mark
    std::string line;
    std::getline(in, line);  // the title
    while (std::getline(in, line)) {
        // getline removes only the LF of each CRLF ending. Every line is expected to end in CR;
        // pop_back on an empty line would be undefined.
        line.pop_back();  // CR
        // The line "Vendas;29000;18456" splits into the label Vendas, the quantity 29000 (29 units
        // in thousandths) and the value 18456 (184.56 in centavos).
        const auto first = line.find(';'), second = line.find(';', first + 1);
        lines[line.substr(0, first)] = {std::stoll(line.substr(first + 1, second - first - 1)),
                                        std::stoll(line.substr(second + 1))};
    }
    return lines;
}

// One hand-counted row, in the units of the totals; operations without a row are taken as zero.
struct Expected {
    Operation operation;
    std::int64_t records;
    Millionths quantity;
    Millionths value;
};

// Walks all operations and not just the expected rows, so a record booked under an operation that
// the caller did not list fails the test too.
void ExpectTotals(const generation::IntegrationOutcome& outcome, const std::vector<Expected>& expected) {
    for (const Operation operation : generation::kOperations) {
        const generation::OperationTotal& total = outcome.totals[operation];
        // Starts from zeros and is overwritten by a matching row; if an operation were listed
        // twice, the last row would count.
        Expected want{operation, 0, 0, 0};
        for (const Expected& e : expected)
            if (e.operation == operation) want = e;
        const std::string what = "integração " + std::to_string(outcome.id) + ", " + OperationLabel(operation);
        EXPECT_EQ(total.records, want.records) << what;
        EXPECT_EQ(total.quantity, want.quantity) << what;
        EXPECT_EQ(total.value, want.value) << what;
    }
}

// Keyed by the kind of file, so a file that was not written has no entry at all, which differs
// from an entry of 0 for a file written without records.
std::map<std::string, std::int64_t> RecordsPerFile(const generation::IntegrationOutcome& outcome) {
    std::map<std::string, std::int64_t> records;
    for (const auto& file : outcome.files) records[file.kind] = file.records;
    return records;
}

using NeoGridTotals = GenerationFixture;

TEST_F(NeoGridTotals, MatchTheSellOutSummaryAndTheFixturesRowsCountedByHand) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    // With 0 as the integration both integrations of the fixture run; another test passes 1 and
    // gets a single outcome. The last argument asks for the SELLOUTALL summary file.
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), true, true);
    const auto& outcomes = dataModule.Outcomes();
    // An ASSERT, because the indexing below would be undefined with fewer outcomes.
    ASSERT_EQ(outcomes.size(), 2u);
    const generation::IntegrationOutcome& first = outcomes[0];
    ASSERT_TRUE(first.Succeeded()) << first.message;

    // every type line of the expected summary file, in the totals' units
    const auto expected = DataFolder() / "expected";
    const auto summary = SummaryLines(ReadFile(expected / "integracao1" / "07_ACC_SELLOUTALL_20240630.txt"));
    // The size is checked first: the loop only looks up known labels and would not notice an
    // additional line.
    ASSERT_EQ(summary.size(), 5u);
    for (const Operation operation : generation::kOperations) {
        const auto line = summary.find(OperationLabel(operation));
        ASSERT_NE(line, summary.end()) << OperationLabel(operation);
        // Brings the file's units to millionths: a quantity of 29000 thousandths times 1000 is
        // 29'000'000, and a value of 18456 centavos times 10'000 is 184'560'000.
        EXPECT_EQ(first.totals[operation].quantity, line->second.first * 1000) << line->first;
        EXPECT_EQ(first.totals[operation].value, line->second.second * 10'000) << line->first;
    }

    // SELLOUT by hand: sales on invoices 1001, 1003 (two items), 1006, 1011, 1012 and 1013 (three
    // items); bonus goods on 1002; the transfer 1004; the cancelled 1005; returns 5001 and 5002
    ExpectTotals(first, {{Operation::Vendas, 9, 29 * kUnit, 184'560'000},
                         {Operation::Bonificacoes, 1, 1 * kUnit, 8 * kUnit},
                         {Operation::Transferencias, 1, 24 * kUnit, 60 * kUnit},
                         {Operation::Cancelamentos, 1, 1 * kUnit, 4'590'000},
                         {Operation::Devolucoes, 2, 5 * kUnit, 35'900'000}});
    // enabled products with material, family and unit; the company; every enabled product; the
    // items above; customers per postal code; the five type lines
    EXPECT_EQ(RecordsPerFile(first),
              (std::map<std::string, std::int64_t>{
                  {"CADPROD", 5}, {"CADSITE", 1}, {"POSESTQ", 6}, {"SELLOUT", 14}, {"PDVS", 5}, {"SELLOUTALL", 5}}));
    EXPECT_EQ(first.supplier, 500);
    EXPECT_EQ(first.supplierName, "Fornecedora Alfa Higiene e Limpeza S.A.");
    EXPECT_EQ(first.periodStart, Date(2024, 6, 1));
    EXPECT_EQ(first.periodEnd, Date(2024, 6, 30));

    // company 123 has no sales parameters: no movement, its totals are zero
    const generation::IntegrationOutcome& second = outcomes[1];
    ASSERT_TRUE(second.Succeeded()) << second.message;
    EXPECT_TRUE(SummaryLines(ReadFile(expected / "integracao2" / "12_ACC_SELLOUTALL_20240630.txt")).empty());
    // An empty list demands zero records, quantity and value for every operation.
    ExpectTotals(second, {});
    EXPECT_EQ(RecordsPerFile(second),
              (std::map<std::string, std::int64_t>{
                  {"CADPROD", 1}, {"CADSITE", 1}, {"POSESTQ", 0}, {"SELLOUT", 0}, {"PDVS", 0}, {"SELLOUTALL", 0}}));
}

TEST_F(NeoGridTotals, WithoutTheSummaryFileAndForAFailedIntegration) {
    // integration 2 cannot be written: nothing of it was delivered, so it has no totals
    Exec("update korax_ven__integracao_neogrid set integracao_neogrid_caminho = null where id_integracao_neogrid = 2");
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    const auto& outcomes = dataModule.Outcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].totals[Operation::Vendas].records, 9);
    // Without the summary asked for, the kind must be missing from the map; an entry of 0 would
    // mean an empty file had been written.
    EXPECT_EQ(RecordsPerFile(outcomes[0]).count("SELLOUTALL"), 0u);
    EXPECT_FALSE(outcomes[1].Succeeded());
    EXPECT_TRUE(outcomes[1].files.empty());
    EXPECT_EQ(outcomes[1].totals, generation::ControlTotals());

    // a second run sums again from zero
    const generation::ControlTotals firstRun = outcomes[0].totals;
    // Clears the first run's files, so the second starts on an empty folder.
    for (const auto& name : FilesIn(out1)) std::filesystem::remove(out1 / name);
    dataModule.gerar_arquivos(1, Date(2024, 6, 1), Date(2024, 6, 30), true, false);
    ASSERT_EQ(dataModule.Outcomes().size(), 1u);
    EXPECT_EQ(dataModule.Outcomes()[0].totals, firstRun);
}

// Same tests' base with another script, so the database holds integrations of the Mtrix layout.
class MtrixTotals : public GenerationFixture {
protected:
    std::filesystem::path FixtureScript() const override { return DataFolder() / "mtrix" / "fixture.sql"; }
};

// The first integration's sales are 40.00 + 300.00 + 60.00 + 9.99 = 409.99 for 12.5 + 120 + 3 + 3
// = 138.5 units. Its 4 sales, 3 bonus and 2 return records make the 9 of VENDAS.
TEST_F(MtrixTotals, MatchTheFixturesRowsCountedByHand) {
    generation::TF_IntegracaoNeoGridDataModule dataModule(Connection(), &listener);
    dataModule.gerar_arquivos(0, Date(2024, 6, 1), Date(2024, 6, 30), true, true);
    const auto& outcomes = dataModule.Outcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    for (const auto& outcome : outcomes) ASSERT_TRUE(outcome.Succeeded()) << outcome.message;

    // VENDAS by hand, quantity times the unit price as written: sales 12.5 x 3.20, 120 x 2.50,
    // 3 x 20.00 and 3 x 3.33; bonus goods 2 x 2.50, 2 x 4.00 and 6 x 2.50; returns 9 x 3.33 and
    // 2 x 2.50 (the second of an order of operation X, without document type); the cancelled sale
    // is not in the file
    ExpectTotals(outcomes[0], {{Operation::Vendas, 4, 138'500'000, 409'990'000},
                               {Operation::Bonificacoes, 3, 10 * kUnit, 28 * kUnit},
                               {Operation::Devolucoes, 2, 11 * kUnit, 34'970'000}});
    EXPECT_EQ(RecordsPerFile(outcomes[0]),
              (std::map<std::string, std::int64_t>{
                  {"VENDAS", 9}, {"ESTOQUE", 4}, {"CLIENTES", 6}, {"FORCAVENDAS", 5}, {"PRODUTOS", 4}}));
    EXPECT_EQ(outcomes[0].tag, "TST");

    // bonus goods of quantity 0 (unit price 0.00) and a transfer of 24 x 2.50
    ExpectTotals(outcomes[1],
                 {{Operation::Bonificacoes, 1, 0, 0}, {Operation::Transferencias, 1, 24 * kUnit, 60 * kUnit}});
    // The bonus record of quantity 0 still counts as a record, so VENDAS has 2 although only the
    // transfer adds to the sums.
    EXPECT_EQ(RecordsPerFile(outcomes[1]),
              (std::map<std::string, std::int64_t>{
                  {"VENDAS", 2}, {"ESTOQUE", 1}, {"CLIENTES", 2}, {"FORCAVENDAS", 2}, {"PRODUTOS", 1}}));
}

}  // namespace

}  // namespace generationtest
