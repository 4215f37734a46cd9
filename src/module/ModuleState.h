#pragma once

#include <string>

namespace module {

// Start-up at library load creates Global_Library (nothing touches the
// database); TearDown, called by LibExit and at unload, releases it.
void StartUp();
void TearDown();

// Why start-up failed, when Global_Library does not exist.
std::string StartUpFailure();

}  // namespace module
