#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ControlTotals.h"
#include "FileLayout.h"

namespace generation {

struct GeneratedFile {
    std::filesystem::path path;
    std::int64_t lines = 0;
    std::string kind;          // "CADPROD", "VENDAS", ...
    std::int64_t records = 0;  // detail records: the lines but headers, trailer and titles
};

// What one integration of a run came to.
struct IntegrationOutcome {
    std::int32_t id = 0;
    double company = 0;
    std::string layout;                           // LAYOUT_INTEGRACAO as stored
    FileLayout fileLayout = FileLayout::NeoGrid;  // what the run read it as
    std::string folder;
    double supplier = 0;
    std::string supplierName;  // empty when the supplier is not registered
    std::string tag;           // SIGLA_NOME_ARQUIVO
    double periodStart = 0, periodEnd = 0;
    std::vector<GeneratedFile> files;  // written, in order
    ControlTotals totals;              // of the files written; nothing when none were
    std::string message;               // empty on success, else "Erro: " and the failure
    std::string historyError;          // why the history row could not be recorded; empty when it was
    bool Succeeded() const { return message.empty() && historyError.empty(); }
};

enum class MessageKind { Information, Warning, Error };

// Whoever started a run hears of it here: a screen shows the closing message
// in a message box and progress in its window, the command line prints them.
// The run itself shows nothing.
class RunListener {
public:
    virtual ~RunListener() = default;
    // The closing message of a run that is not automatic.
    virtual void ClosingMessage(MessageKind kind, const std::string& text) = 0;
    // While a file is written: the integration, the file's name, rows so far.
    virtual void Progress(std::int32_t /*integration*/, const std::string& /*file*/, std::int64_t /*rows*/) {}
    virtual void IntegrationFinished(const IntegrationOutcome& /*outcome*/) {}
};

}  // namespace generation
