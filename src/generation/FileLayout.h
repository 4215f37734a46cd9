#pragma once

#include <string_view>

namespace generation {

// The two layouts of an integration's files. The integration stores its
// layout as a code (LAYOUT_INTEGRACAO), read once into this: "N" is NeoGrid,
// any other code Mtrix version 11.
enum class FileLayout { NeoGrid, Mtrix };

FileLayout ParseLayoutCode(std::string_view stored);
const char* LayoutName(FileLayout layout);  // "NeoGrid", "Mtrix"

}  // namespace generation
