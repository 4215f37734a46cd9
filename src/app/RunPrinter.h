#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "RunListener.h"

namespace app {

// "1 linha", "6 linhas".
std::string LineCount(std::int64_t lines);
// An integration's outcome in words: "Ok" or its message, and the history's
// own failure after a bar when its row was not written.
std::string OutcomeText(const generation::IntegrationOutcome& outcome);

// A generation run on the command line: one line per integration on `out`,
// followed by its control totals when `showTotals`, the closing message as
// text, and, when `showProgress`, the file being written and its rows so far
// on `err`, rewritten in place.
class RunPrinter : public generation::RunListener {
public:
    RunPrinter(std::ostream& out, std::ostream& err, bool showProgress, bool showTotals = false);

    void ClosingMessage(generation::MessageKind kind, const std::string& text) override;
    void Progress(std::int32_t integration, const std::string& file, std::int64_t rows) override;
    void IntegrationFinished(const generation::IntegrationOutcome& outcome) override;

private:
    void ClearProgress();

    std::ostream& out_;
    std::ostream& err_;
    bool showProgress_;
    bool showTotals_;
    bool progressShown_ = false;
};

}  // namespace app
