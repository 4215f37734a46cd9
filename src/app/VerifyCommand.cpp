/*
 * Checks the files named on the command line, each against the layout its name points to, and sums
 * the results up in the exit code. VerifyCommand reads the options and makes one FileReport per
 * file; CheckExchangeFile then calls back into that report with faults and line counts. Faults and
 * verdicts go to out, progress and errors to err. Both may be the same terminal, so the progress
 * line is erased before a report prints. A file that cannot be checked is counted and the loop
 * goes on.
 */
#include <unistd.h>

#include <iostream>

#include "Arguments.h"
#include "Commands.h"
#include "FileChecker.h"
#include "TerminalText.h"
#include "VerificationError.h"

namespace app {

namespace {

constexpr int kShownByDefault = 100;

// Recognised by address, since an ostream does not give its descriptor. Another stream, such as
// one that collects text in memory, gets no progress line.
bool IsTerminal(const std::ostream& stream) { return &stream == &std::cerr && isatty(STDERR_FILENO); }

std::string Plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The checks of one file, printed as they come: at most `maxShown` faults
// (0: all), then how many were left out, then the file's verdict.
class FileReport {
public:
    FileReport(std::string path, std::int64_t maxShown, std::ostream& out, std::ostream& err)
        : path_(std::move(path)),
          label_(TerminalSafe(path_)),
          maxShown_(maxShown),
          out_(out),
          err_(err),
          progress_(IsTerminal(err)) {}

    verification::FileSummary Check(const verification::FileKind& kind) {
        const auto summary = verification::CheckExchangeFile(
            path_, kind, [this](const verification::Fault& fault) { Print(fault); },
            [this](std::int64_t lines) { Progress(lines); });
        ClearProgress();
        // summary.faults counts the faults held back too: with 250 found and 100 shown, the line
        // announces 150 more.
        if (summary.faults > shown_)
            out_ << label_ << ": mais " << Plural(summary.faults - shown_, "falha", "falhas")
                 << " não mostradas (--max-falhas 0 mostra todas)\n";
        out_ << label_ << ": " << (summary.faults == 0 ? "ok" : Plural(summary.faults, "falha", "falhas")) << " — "
             << kind.Title() << ", " << Plural(summary.lines, "linha", "linhas");
        if (summary.productCodes > 0)
            out_ << "; " << Plural(summary.productCodes, "código de barras é", "códigos de barras são")
                 << " o código do produto (sem EAN)";
        out_ << '\n';
        return summary;
    }

    // When the check throws, the report is destroyed before the handler in VerifyCommand runs, so
    // the error message does not land on the progress line.
    ~FileReport() { ClearProgress(); }
    FileReport(const FileReport&) = delete;
    FileReport& operator=(const FileReport&) = delete;

private:
    void Print(const verification::Fault& fault) {
        // Faults past the limit are dropped here but the check goes on, so the totals stay
        // complete.
        if (maxShown_ > 0 && shown_ >= maxShown_) return;
        ClearProgress();
        out_ << verification::FaultText(label_, fault) << '\n';
        ++shown_;
    }

    void Progress(std::int64_t lines) {
        if (!progress_) return;
        // "\r" returns to the first column and "\033[K" clears to the end of the line; with no
        // line feed, the next call overwrites this one.
        err_ << "\r\033[Kverificando " << label_ << ": " << lines << " linhas" << std::flush;
        progressShown_ = true;
    }

    void ClearProgress() {
        if (!progressShown_) return;
        err_ << "\r\033[K" << std::flush;
        progressShown_ = false;
    }

    std::string path_;
    std::string label_;  // the path as a terminal may show it
    std::int64_t maxShown_;
    std::ostream& out_;
    std::ostream& err_;
    bool progress_;
    bool progressShown_ = false;
    std::int64_t shown_ = 0;
};

}  // namespace

int VerifyCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = arguments;
    // Taken before RefuseUnknownOptions, so that what is left in args is the list of files.
    const auto maxFaults = TakeOption(args, "--max-falhas");
    RefuseUnknownOptions(args);
    if (args.empty()) throw UsageError("informe um ou mais arquivos (ARQUIVO...)");
    const std::int64_t maxShown = maxFaults ? NonNegativeInteger(*maxFaults, "--max-falhas") : kShownByDefault;

    int passed = 0, failed = 0, unchecked = 0;
    for (const std::string& file : args) {
        const std::filesystem::path path(file);
        // Only the last part of the path decides the kind; its directories play no role.
        const verification::FileKind* kind = verification::KindOfFile(path.filename().string());
        if (!kind) {
            err << "Erro: " << TerminalSafe(file) << ": tipo de arquivo desconhecido pelo nome; os nomes conhecidos são "
                << verification::KnownNames() << '\n';
            ++unchecked;
            continue;
        }
        try {
            FileReport report(file, maxShown, out, err);
            (report.Check(*kind).faults == 0 ? passed : failed) += 1;
        } catch (const verification::VerificationError& error) {
            err << "Erro: " << TerminalSafe(error.what(), LineBreaks::Kept) << '\n';
            ++unchecked;
        }
    }
    if (args.size() > 1) {
        out << Plural(static_cast<std::int64_t>(args.size()), "arquivo", "arquivos") << ": " << passed
            << " sem falhas, " << failed << " com falhas";
        if (unchecked > 0) out << ", " << unchecked << " não verificados";
        out << '\n';
    }
    // An unchecked file outranks faults: one passed, one failed and one unchecked give 2.
    return unchecked > 0 ? 2 : failed > 0 ? 1 : 0;
}

}  // namespace app
