#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "RunListener.h"

namespace generation {
class ExchangeFile;
}

namespace app {

// The control totals of an integration that was generated, for a terminal:
// quantity and value per kind of operation of its sales file, then the
// records of each of its files. Nothing for an integration that failed.
void PrintControlTotals(const generation::IntegrationOutcome& outcome, std::ostream& out, const std::string& indent);

// The control totals of a run as CSV for a spreadsheet: one row per
// integration and kind of operation, fields separated by ";", decimals after
// a "," and no thousands separator, values rounded to centavos, UTF-8 with a byte-order mark, CR LF after
// every row. A failed integration is one row with its message and no figures.
// The file is opened when the object is made, so that an unusable path is
// refused before the run (UsageError naming it), and put in place by Write.
class TotalsCsv {
public:
    explicit TotalsCsv(const std::filesystem::path& path);
    ~TotalsCsv();
    TotalsCsv(const TotalsCsv&) = delete;
    TotalsCsv& operator=(const TotalsCsv&) = delete;

    void Write(const std::vector<generation::IntegrationOutcome>& outcomes);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<generation::ExchangeFile> file_;
};

}  // namespace app
