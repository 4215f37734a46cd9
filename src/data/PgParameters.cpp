/*
 * Turns a statement's parameter markers into PostgreSQL's numbered ones. One pass over the lexer's
 * tokens copies the text between markers unchanged and numbers each distinct name by its place in
 * the name list. The same tokens then decide whether the query may be read through a cursor.
 */
#include "PgParameters.h"

#include "SqlLexer.h"
#include "TextUtil.h"

namespace data {

namespace {

bool IsWord(const Token& token, const char* word) { return token.kind == TokenKind::Identifier && token.value == word; }

bool IsSymbol(const Token& token, const char* symbol) {
    return token.kind == TokenKind::Symbol && token.value == symbol;
}

// Whether the statement reads rows that a cursor may hold: a query that
// takes no row locks (a held cursor refuses FOR UPDATE and FOR SHARE).
bool ReadsThroughCursor(const std::vector<Token>& tokens) {
    std::size_t first = 0;
    while (first < tokens.size() && (tokens[first].kind == TokenKind::Comment || IsSymbol(tokens[first], "("))) ++first;
    if (first == tokens.size()) return false;
    const Token& head = tokens[first];
    if (!IsWord(head, "SELECT") && !IsWord(head, "WITH") && !IsWord(head, "VALUES")) return false;
    // Tokens at any depth count, so a lock inside a subquery also rules the cursor out. NO and KEY
    // stand for FOR NO KEY UPDATE and FOR KEY SHARE.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!IsWord(tokens[i], "FOR")) continue;
        const Token& next = tokens[i + 1];
        if (IsWord(next, "UPDATE") || IsWord(next, "SHARE") || IsWord(next, "NO") || IsWord(next, "KEY")) return false;
    }
    return true;
}

}  // namespace

PgStatementText PrepareForPostgres(std::string_view sql) {
    const std::vector<Token> tokens = Tokenize(sql, true);
    PgStatementText out;
    out.sql.reserve(sql.size() + 8);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind != TokenKind::Parameter) continue;
        // "x::type" is PostgreSQL's cast: the lexer sees ':' and then ":type".
        const bool cast = i > 0 && IsSymbol(tokens[i - 1], ":") && tokens[i - 1].offset + 1 == token.offset;
        if (cast) continue;
        // The place in the list, plus one, is the marker's number: ":x, :y, :X" gives "$1, $2, $1"
        // and two names.
        std::size_t number = 0;
        while (number < out.names.size() && !EqualsIgnoreCase(out.names[number], token.value)) ++number;
        if (number == out.names.size()) out.names.push_back(token.value);
        out.sql.append(sql.substr(copied, token.offset - copied));
        out.sql += '$' + std::to_string(number + 1);
        copied = token.offset + token.text.size();
    }
    out.sql.append(sql.substr(copied));
    out.readsThroughCursor = ReadsThroughCursor(tokens);
    return out;
}

}  // namespace data
