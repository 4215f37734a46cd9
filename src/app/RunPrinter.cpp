/*
 * Prints a generation run's progress and results for a terminal. Progress rewrites one line on the
 * error stream, while results and the closing message go to the output stream. Both of these first
 * clear the progress line, which progressShown_ keeps track of.
 */
#include "RunPrinter.h"

#include <algorithm>
#include <ostream>

#include "TerminalText.h"
#include "TotalsReport.h"
#include "Value.h"

namespace app {

// Only exactly 1 is singular: 0 gives "0 linhas".
std::string LineCount(std::int64_t lines) { return std::to_string(lines) + (lines == 1 ? " linha" : " linhas"); }

RunPrinter::RunPrinter(std::ostream& out, std::ostream& err, bool showProgress, bool showTotals)
    : out_(out), err_(err), showProgress_(showProgress), showTotals_(showTotals) {}

void RunPrinter::ClearProgress() {
    if (!progressShown_) return;
    // Returns to the start of the line and erases to its end, so no remains of a longer text are
    // left.
    err_ << "\r\033[K" << std::flush;
    progressShown_ = false;
}

void RunPrinter::Progress(std::int32_t integration, const std::string& file, std::int64_t rows) {
    if (!showProgress_) return;
    // Flushed by hand, as the text has no line end.
    err_ << "\r\033[Kintegração " << integration << ": " << TerminalSafe(file) << ", " << LineCount(rows) << std::flush;
    progressShown_ = true;
}

std::string OutcomeText(const generation::IntegrationOutcome& outcome) {
    std::string text = outcome.message.empty() ? "Ok" : outcome.message;
    if (!outcome.historyError.empty()) text += " | histórico não gravado: " + outcome.historyError;
    return text;
}

void RunPrinter::IntegrationFinished(const generation::IntegrationOutcome& outcome) {
    // Both streams often share one terminal, where the result would otherwise run on from the
    // progress text.
    ClearProgress();
    // Layout, message and paths come from the database: the line is shown safe as a whole.
    std::string line = "Integração " + std::to_string(outcome.id) + " | empresa " +
                       data::NumberToText(outcome.company) + " | layout " +
                       (outcome.layout.empty() ? "(vazio)" : outcome.layout) + " | " + OutcomeText(outcome);
    // The first file follows a bar, later ones a comma: " | a.txt (1 linha), b.txt (6 linhas)".
    for (std::size_t i = 0; i < outcome.files.size(); ++i)
        line += (i ? ", " : " | ") + outcome.files[i].path.string() + " (" + LineCount(outcome.files[i].lines) + ")";
    out_ << TerminalSafe(line) << '\n';
    if (showTotals_) PrintControlTotals(outcome, out_, "  ");
}

void RunPrinter::ClosingMessage(generation::MessageKind, const std::string& text) {
    ClearProgress();
    // The message's lines are separated by CR, as a message box shows them.
    std::string lines = text;
    // A CR left in would move the cursor back and let each line overwrite the one before.
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    out_ << TerminalSafe(lines, LineBreaks::Kept) << '\n';
}

}  // namespace app
