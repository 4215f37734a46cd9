/*
 * Rewrites a text byte by byte in one pass; backslashes and UTF-8 sequences go through unchanged.
 */
#include "SystemText.h"

#include <cstdio>

namespace generation {

std::string VisibleText(const std::string& text) {
    std::string visible;
    for (const char c : text) {
        // Unsigned, since a UTF-8 byte such as 0xC3 can be negative as a char and would pass for
        // one below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            visible += "\\n";
        else if (c == '\r')
            visible += "\\r";
        else if (c == '\t')
            visible += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            visible += escaped;
        } else {
            visible += c;
        }
    }
    return visible;
}

}  // namespace generation
