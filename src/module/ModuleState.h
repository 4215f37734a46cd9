#pragma once

#include <string>

namespace module {

// Start-up at library load creates Global_Library (nothing touches the
// database, nothing needs a display). TearDown, called by LibExit and at
// unload, releases what the module holds: the consoles left open, the search
// dialogs, Global_Library, and last the application object if the module
// created it.
void StartUp();
void TearDown();

// Why start-up failed, when Global_Library does not exist.
std::string StartUpFailure();

}  // namespace module
