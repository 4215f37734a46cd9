#pragma once

#include <string>
#include <string_view>

namespace session {

// This host's name as a part of a file name (dots, slashes and control
// characters made "_"), "local" when it has none. With the process number it
// names the files a process leaves while it works, so that a later process
// of this host can tell whether their maker is gone.
const std::string& ThisHost();

// Whether process `pid` of this host still runs (a number that is not a
// process of ours counts as running: its files are kept).
bool ProcessRuns(long pid);

// Whether the file name `name` is one that a process of this host made and
// left when it was killed: `prefix` (which names this host), the process
// number, `separator`, then `restLength` characters (any number when 0), and
// that process no longer runs.
bool LeftByDeadProcess(std::string_view name, std::string_view prefix, char separator, std::size_t restLength = 0);

}  // namespace session
