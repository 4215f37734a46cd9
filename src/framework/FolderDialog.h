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

namespace framework {

// Asks whether to create `folder`, which does not exist, and creates it (with
// the folders above it) when the user agrees; says why when it cannot. True
// when the folder exists afterwards.
bool OfferToCreateFolder(const std::string& folder);

}  // namespace framework
