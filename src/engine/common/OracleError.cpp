/*
 * Builds messages that start with a five-digit ORA number, throws them as data::EngineError, and
 * reads that number back from a message.
 */
#include "OracleError.h"

#include <cstdio>

namespace engine {

std::string OracleMessage(int code, const std::string& text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + text;
}

void ThrowOracle(int code, const std::string& text, SourcePos pos) {
    std::string message = OracleMessage(code, text);
    // A position whose line is 0 or less adds nothing to the message.
    if (pos.line > 0) message += " (linha " + std::to_string(pos.line) + ", coluna " + std::to_string(pos.column) + ")";
    throw data::EngineError(message, code);
}

void ThrowUnsupported(const std::string& construct, SourcePos pos) {
    ThrowOracle(3001, "unimplemented feature: " + construct + " não é suportado pelo motor embutido", pos);
}

int OracleCodeOf(const std::string& message) {
    // "ORA-" and five digits take nine characters; anything shorter, or with a non-digit among the
    // five, gives 0.
    if (message.rfind("ORA-", 0) != 0 || message.size() < 9) return 0;
    int code = 0;
    for (std::size_t i = 4; i < 9; ++i) {
        if (message[i] < '0' || message[i] > '9') return 0;
        code = code * 10 + (message[i] - '0');
    }
    return code;
}

}  // namespace engine
