/*
 * Turns the host's connection settings into what the database layer takes: a parameter list cut
 * from lines of text, or an ODBC connection string made from a driver and a checked server name.
 */
#include "ConnectionText.h"

#include <stdexcept>

#include "DatabaseText.h"
#include "TextUtil.h"
#include "VisibleText.h"

namespace module {

data::ParameterList ParseConnectionText(const std::string& text) {
    data::ParameterList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find('=') != std::string::npos) lines.AddText(line);
        if (end == std::string::npos) break;
        // CR LF is stepped over as one ending: in "A=1\r\nB=2" `end` is 3 and `start` becomes 5.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string OracleServerSource(const std::string& driver, const std::string& serverName) {
    const std::string name(data::Trim(serverName));
    // Throws on every call, so a failed check ends the function; the message shows the name
    // untrimmed.
    const auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("SERVER NAME do Oracle inválido ('" + data::DatabaseText::Show(serverName) +
                                    "'): " + why);
    };
    if (name.empty()) refuse("vazio; informe o nome de serviço do Oracle (tnsnames.ora) ou host:porta/serviço");
    if (name.find_first_of(";{}") != std::string::npos)
        refuse("tem ';' ou chaves, que mudariam o texto de conexão ODBC");
    // Anything the terminal escapes is a control character (or no UTF-8 at all).
    if (data::VisibleText(name, data::kTerminalRules) != name) refuse("tem caracteres de controle");
    // Inside ODBC braces a closing brace is doubled: driver "a}b" gives "DRIVER={a}}b}".
    std::string braced;
    for (const char c : driver) braced += c == '}' ? "}}" : std::string(1, c);
    return "DRIVER={" + braced + "};DBQ=" + name;
}

}  // namespace module
