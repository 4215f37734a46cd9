#pragma once

#include <string>

namespace session {

// Overwrites the characters of `text` (a secret, or text that held one) before
// it is emptied, so the freed memory keeps no copy.
void Wipe(std::string& text);

}  // namespace session
