/*
 * Presents the control totals of integrations in two forms, an aligned table on a stream and a CSV
 * file. Both take the list of operations and the number of quantity decimals from the same helpers
 * and round the value to centavos in the same way, so that their figures agree. The table covers
 * one outcome and prints nothing for a failed one, while the CSV gives a failed one a row with its
 * message. The CSV's output is opened by the constructor, before there are outcomes, and is filled
 * and committed by Write.
 */
#include "TotalsReport.h"

#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "Arguments.h"
#include "Commands.h"
#include "ExchangeFile.h"
#include "FileCatalogue.h"
#include "TerminalText.h"
#include "Value.h"

namespace app {

namespace {

using generation::IntegrationOutcome;
using generation::Operation;

bool NeoGrid(const IntegrationOutcome& outcome) { return outcome.fileLayout == generation::FileLayout::NeoGrid; }

// The kinds of operation a layout's sales file can hold: Mtrix VENDAS leaves
// cancelled invoices out.
std::vector<Operation> OperationsOf(const IntegrationOutcome& outcome) {
    std::vector<Operation> operations(generation::kOperations.begin(), generation::kOperations.end());
    if (!NeoGrid(outcome)) std::erase(operations, Operation::Cancelamentos);
    return operations;
}

// NeoGrid writes quantities in thousandths, Mtrix with four decimals.
int QuantityDecimals(const IntegrationOutcome& outcome) { return NeoGrid(outcome) ? 3 : 4; }

// The sales file whose records the control totals sum.
const char* SalesFile(const IntegrationOutcome& outcome) {
    // The first kind in the layout's order with a sell-out or Mtrix sales step wins. If none has
    // one, the name is empty and the heading is printed without it.
    for (const generation::FileKind* kind : generation::KindsOf(outcome.fileLayout))
        for (const generation::FileStep& step : kind->steps)
            if (step.lines == generation::StepLines::SellOut || step.lines == generation::StepLines::MtrixSales)
                return kind->name;
    return "";
}

// A text cell: quoted when it holds the separator, a quote or a line break;
// one that a spreadsheet would take for a formula starts with "'".
std::string CsvText(const std::string& text) {
    std::string cell = text;
    // The "'" goes in before the test for quoting, so that a cell needing both has it inside the
    // quotes: =a;b becomes "'=a;b".
    if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) cell.insert(0, "'");
    if (cell.find_first_of(";\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        // A quote inside a quoted cell is doubled, or it would end the cell early: 5" x becomes
        // "5"" x".
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// Passes no thousands separator, unlike the calls in PrintControlTotals: 1234500000 millionths
// with two decimals give 1234,50.
std::string CsvNumber(generation::Millionths value, int decimals) {
    return generation::FormatMillionths(value, decimals, ',');
}

std::string LayoutName(const IntegrationOutcome& outcome) { return generation::LayoutName(outcome.fileLayout); }

}  // namespace

void PrintControlTotals(const IntegrationOutcome& outcome, std::ostream& out, const std::string& indent) {
    if (!outcome.Succeeded()) return;
    const bool neogrid = NeoGrid(outcome);
    // The note on how the value is worked out, and on cancelled invoices, is added for the Mtrix
    // layout alone, the one for which OperationsOf drops Cancelamentos.
    out << indent << "Totais de controle do " << SalesFile(outcome) << ", " << DateText(outcome.periodStart) << " a "
        << DateText(outcome.periodEnd)
        << (neogrid ? ":\n"
                    : " (valor: quantidade × preço unitário, somado e arredondado ao centavo; notas canceladas "
                      "não entram):\n");
    // The widths 16, 10, 18 and 18 are repeated in the rows below and have to change together. A
    // figure wider than its column is not cut; it pushes the rest of its row to the right.
    out << indent << "  " << PadRight("Operação", 16) << PadLeft("Registros", 10) << PadLeft("Quantidade", 18)
        << PadLeft("Valor (R$)", 18) << '\n';
    for (const Operation operation : OperationsOf(outcome)) {
        // Quantity and value are held in millionths. The value is rounded to two decimals before
        // it is formatted, with the call the CSV uses too.
        const generation::OperationTotal& total = outcome.totals[operation];
        out << indent << "  " << PadRight(generation::OperationLabel(operation), 16)
            << PadLeft(std::to_string(total.records), 10)
            << PadLeft(generation::FormatMillionths(total.quantity, QuantityDecimals(outcome), ',', '.'), 18)
            << PadLeft(generation::FormatMillionths(generation::RoundedMillionths(total.value, 2), 2, ',', '.'), 18)
            << '\n';
    }
    out << indent << "Registros por arquivo:";
    for (std::size_t i = 0; i < outcome.files.size(); ++i)
        out << (i ? ", " : " ") << outcome.files[i].kind << ' ' << outcome.files[i].records;
    out << '\n';
}

// The path is made absolute at once, so that a later change of working directory does not move the
// file and the messages name it in full.
TotalsCsv::TotalsCsv(const std::filesystem::path& path) : path_(std::filesystem::absolute(path)) {
    std::error_code error;
    // The error_code overload does not throw for a missing file. Such a path passes both tests
    // below and goes on to ExchangeFile, whose failure is reported there.
    const auto status = std::filesystem::status(path_, error);
    if (std::filesystem::is_directory(status))
        throw UsageError("--totais: " + path_.string() + " é uma pasta; informe o arquivo CSV a gravar");
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status))
            throw UsageError("--totais: " + path_.string() + " existe e não é um arquivo comum");
        // Tests the existing file's own write permission, so that a read-only one is refused
        // before the run and not after it.
        if (::access(path_.c_str(), W_OK) != 0)
            throw UsageError("--totais: sem permissão para substituir o arquivo " + path_.string());
    }
    // A failure to open becomes a UsageError, which main answers with the usage text and exit code
    // 2.
    try {
        file_ = std::make_unique<generation::ExchangeFile>(path_);
    } catch (const std::exception& failure) {
        throw UsageError(std::string("--totais: ") + failure.what());
    }
}

// Defined here because the header only declares ExchangeFile, and unique_ptr needs the complete
// type to delete it.
TotalsCsv::~TotalsCsv() = default;

void TotalsCsv::Write(const std::vector<IntegrationOutcome>& outcomes) {
    std::string header =
        "Integração;Empresa;Fornecedor;Nome do fornecedor;Sigla;Layout;Data inicial;Data final;Operação;Registros;"
        "Quantidade;Valor";
    // One column per kind of either layout, in the catalogue's order.
    for (const generation::FileKind& kind : generation::FileKinds()) header += std::string(";Registros ") + kind.name;
    // Twelve fixed columns, one for each file kind, then the result. Both sorts of row below must
    // keep to this count and order.
    file_->WriteLine(header + ";Resultado");

    for (const IntegrationOutcome& outcome : outcomes) {
        // The eight fields shared by an integration's rows, with a ";" after the last so that the
        // operation can follow directly.
        const std::string integration = std::to_string(outcome.id) + ';' + data::NumberToText(outcome.company) + ';' +
                                        data::NumberToText(outcome.supplier) + ';' + CsvText(outcome.supplierName) +
                                        ';' + CsvText(outcome.tag) + ';' + LayoutName(outcome) + ';' +
                                        DateText(outcome.periodStart) + ';' + DateText(outcome.periodEnd) + ';';
        if (!outcome.Succeeded()) {
            // No figures: nothing of the integration was delivered.
            const std::string message = outcome.message.empty() ? outcome.historyError : outcome.message;
            // Leaves operation, records, quantity, value and the column of each kind empty. With
            // three kinds, seven ";" stand between the prefix and the message, which then falls
            // under "Resultado".
            file_->WriteLine(integration + ";;;" + std::string(generation::FileKinds().size(), ';') + ';' +
                             CsvText(message));
            continue;
        }
        // A kind the integration did not produce gives an empty cell, which tells it apart from a
        // file with 0 records.
        const auto recordsOf = [&](const char* kind) {
            const auto file = std::find_if(outcome.files.begin(), outcome.files.end(),
                                           [&](const auto& generated) { return generated.kind == kind; });
            return file == outcome.files.end() ? std::string() : std::to_string(file->records);
        };
        std::string records;
        // Built once and repeated on each operation row of the integration, so adding up one of
        // these columns over the rows counts the same file several times.
        for (const generation::FileKind& kind : generation::FileKinds()) records += ';' + recordsOf(kind.name);
        for (const Operation operation : OperationsOf(outcome)) {
            const generation::OperationTotal& total = outcome.totals[operation];
            file_->WriteLine(integration + generation::OperationLabel(operation) + ';' + std::to_string(total.records) +
                             ';' + CsvNumber(total.quantity, QuantityDecimals(outcome)) + ';' +
                             CsvNumber(generation::RoundedMillionths(total.value, 2), 2) + records + ";Ok");
        }
    }
    // Reached once all rows are written; an exception before this point leaves the file
    // uncommitted.
    file_->Commit();
}

}  // namespace app
