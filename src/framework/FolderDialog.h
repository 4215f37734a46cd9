#pragma once

#include <optional>
#include <string>

namespace framework {

// The folder chooser of the screens: Qt's own dialog, the same on every
// desktop, in Portuguese. A folder the user types that does not exist is
// created after asking. It starts at `folder`, or at the nearest folder
// above it that exists, with the rest typed in for the user; nothing when
// cancelled.
std::optional<std::string> ChooseFolderDialog(const std::string& caption, const std::string& folder);

}  // namespace framework
