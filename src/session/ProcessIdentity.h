#pragma once

#include <string>

namespace session {

// This host's name as a part of a file name (dots, slashes and control
// characters made "_"), "local" when it has none. With the process number it
// names the files a process leaves while it works, so that a later process
// of this host can tell whether their maker is gone.
const std::string& ThisHost();

// Whether process `pid` of this host still runs (a number that is not a
// process of ours counts as running: its files are kept).
bool ProcessRuns(long pid);

}  // namespace session
