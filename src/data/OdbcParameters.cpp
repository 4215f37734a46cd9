#include "OdbcParameters.h"

#include "SqlLexer.h"
#include "TextUtil.h"

namespace data {

OdbcStatementText PrepareForOdbc(std::string_view sql) {
    const std::vector<Token> tokens = Tokenize(sql, true);
    OdbcStatementText out;
    out.sql.reserve(sql.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind != TokenKind::Parameter) continue;
        // "x::type" is PostgreSQL's cast: the lexer sees ':' and then ":type".
        const bool cast = i > 0 && tokens[i - 1].kind == TokenKind::Symbol && tokens[i - 1].value == ":" &&
                          tokens[i - 1].offset + 1 == token.offset;
        if (cast) continue;
        std::size_t number = 0;
        while (number < out.names.size() && !EqualsIgnoreCase(out.names[number], token.value)) ++number;
        if (number == out.names.size()) out.names.push_back(token.value);
        out.markers.push_back(number);
        out.sql.append(sql.substr(copied, token.offset - copied));
        out.sql += '?';
        copied = token.offset + token.text.size();
    }
    out.sql.append(sql.substr(copied));
    return out;
}

}  // namespace data
