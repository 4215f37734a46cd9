#include "SqlScript.h"

#include <algorithm>
#include <string_view>

#include "SqlLexer.h"
#include "TextUtil.h"

namespace app {

namespace {

using data::Token;
using data::TokenKind;

bool StartsBlock(const Token& token) {
    return token.kind == TokenKind::Identifier && (token.value == "BEGIN" || token.value == "DECLARE");
}

// Whether the statement's first token (after comments) opens a PL/SQL block;
// text the lexer refuses is left to the engine, which reports it.
bool IsBlock(std::string_view statement) {
    try {
        for (const Token& token : data::Tokenize(statement)) return StartsBlock(token);
    } catch (const std::exception&) {
    }
    return false;
}

int LastLineOf(const Token& token) {
    return token.line + static_cast<int>(std::count(token.text.begin(), token.text.end(), '\n'));
}

// A "/" alone on its line: what comes before it ends on an earlier line and
// what follows starts on a later one.
bool IsSlashLine(const std::vector<Token>& tokens, std::size_t i) {
    const Token& token = tokens[i];
    if (token.kind != TokenKind::Symbol || token.value != "/") return false;
    if (i > 0 && LastLineOf(tokens[i - 1]) == token.line) return false;
    const Token& next = tokens[i + 1];  // there is always the End token
    return next.kind == TokenKind::End || next.line > token.line;
}

}  // namespace

std::vector<std::string> SplitScript(const std::string& script) {
    std::string_view text = script;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<Token> tokens = data::Tokenize(text, true);

    std::vector<std::string> statements;
    std::size_t start = std::string_view::npos;  // offset of the statement's first token
    std::size_t end = 0;                         // just past its last token
    bool block = false;
    const auto finish = [&] {
        if (start != std::string_view::npos) statements.emplace_back(text.substr(start, end - start));
        start = std::string_view::npos;
    };
    for (std::size_t i = 0; tokens[i].kind != TokenKind::End; ++i) {
        const Token& token = tokens[i];
        if (IsSlashLine(tokens, i)) {
            finish();
            continue;
        }
        if (token.kind == TokenKind::Comment) continue;
        const bool semicolon = token.kind == TokenKind::Symbol && token.value == ";";
        if (start == std::string_view::npos) {
            if (semicolon) continue;  // an empty statement
            start = token.offset;
            block = StartsBlock(token);
        }
        if (semicolon && !block) {
            finish();
            continue;
        }
        end = token.offset + token.text.size();
    }
    finish();
    return statements;
}

std::string StatementFromArgument(const std::string& argument) {
    std::string statement(data::Trim(argument));
    if (IsBlock(statement)) return statement;
    while (!statement.empty() && statement.back() == ';')
        statement = std::string(data::Trim(std::string_view(statement).substr(0, statement.size() - 1)));
    return statement;
}

}  // namespace app
