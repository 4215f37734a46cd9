#include "ConnectionText.h"

namespace module {

data::ParameterList ParseConnectionText(const std::string& text) {
    data::ParameterList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find('=') != std::string::npos) lines.AddText(line);
        if (end == std::string::npos) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace module
