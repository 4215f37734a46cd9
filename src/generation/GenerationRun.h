#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ControlTotals.h"
#include "FileCatalogue.h"
#include "FileSet.h"
#include "FolderState.h"
#include "RunListener.h"

namespace generation {

// What a run was asked for: 0 is every active integration that has products;
// the dates are days without their time of day.
struct RunRequest {
    std::int32_t integration = 0;
    double start = 0, end = 0;
    bool automatic = false;
    bool summary = false;
};

// An integration the selection gave, its files' names read once with it.
struct SelectedIntegration {
    IntegrationOutcome outcome;  // what is known before its files are written
    std::map<const FileKind*, std::string> fileNames;
};

// What one call of gerar_arquivos owns from its start to its end, handed to
// each of its steps.
struct RunContext {
    RunRequest request;
    // Each integration's folder as the run found it when it began.
    std::map<std::string, FolderState> foldersAtStart;
    // Files put in place in this run, by the integration that wrote them.
    std::map<std::filesystem::path, std::int32_t> writtenFiles;
    // Why the server could not be reached again once its connection was
    // lost; the run then tries no more.
    std::string serverUnreachable;
};

// The files of the integration being generated, not yet in place, what they
// are, and the control totals of their records.
struct IntegrationFiles {
    const RunContext& run;
    FileSet& files;
    std::vector<GeneratedFile> written;
    ControlTotals totals;
};

// One file to write: the integration, the folder, the file's name and the
// period its statements are bound to.
struct FileRequest {
    std::int32_t integration;
    std::string folder;
    std::string name;
    double start = 0, end = 0;
};

// The one key of a file's place, however its folder was written.
std::filesystem::path PlaceKey(const std::filesystem::path& path);

}  // namespace generation
