#include "TokenCursor.h"

#include <cctype>
#include <set>

#include "OracleError.h"
#include "Parser.h"
#include "TextUtil.h"

namespace engine {

using data::Token;
using data::TokenKind;

namespace {

// How deep expressions and sub-queries may nest, counting each link of a
// chain of + - * / as a level. Deeper statements are refused before anything
// recurses over them (SQLite's expression-depth limit is the model; SQLite's
// own parser gives up on far fewer nested calls or parentheses).
constexpr int kMaxDepth = 200;

// How many conditions one AND may join, counting those of an AND in
// parentheses among them. SQLite re-links such a condition into one chain
// when it moves it into a view, and refuses it from 1,000 terms; the engine
// refuses it on every target before the database sees it.
constexpr std::size_t kMaxAndTerms = 999;

// The statement's tokens; a statement longer than Oracle's limit is
// refused before it is read.
std::vector<Token> Tokens(std::string_view sql) {
    if (sql.size() > data::kMaxStatementBytes)
        ThrowOracle(24373, "invalid length specified for statement: comando de " + std::to_string(sql.size()) +
                               " bytes, o limite é " + std::to_string(data::kMaxStatementBytes));
    return data::Tokenize(sql, /*keepComments=*/true);
}

}  // namespace

SourcePos PosOf(const Token& t) { return {t.line, t.column}; }

bool IsReservedWord(const std::string& word) {
    static const std::set<std::string> words = {
        "ALL",    "AND",      "AS",      "ASC",    "BETWEEN",   "BY",     "CASE",   "CONNECT",   "CROSS",   "DELETE",
        "DESC",   "DISTINCT", "ELSE",    "END",    "ESCAPE",    "EXISTS", "FOR",    "FROM",      "FULL",    "GROUP",
        "HAVING", "IN",       "INNER",   "INSERT", "INTERSECT", "INTO",   "IS",     "JOIN",      "LEFT",    "LIKE",
        "MINUS",  "MODEL",    "NATURAL", "NOT",    "NULL",      "NULLS",  "ON",     "OR",        "ORDER",   "OUTER",
        "PIVOT",  "RIGHT",    "SELECT",  "SET",    "START",     "THEN",   "UNION",  "UNIQUE",    "UNPIVOT", "UPDATE",
        "USING",  "VALUES",   "WHEN",    "WHERE",  "WITH",      "FETCH",  "OFFSET", "RETURNING", "SAMPLE",  "PARTITION",
    };
    return words.count(word) > 0;
}

TokenCursor::TokenCursor(std::string_view sql) : sql_(sql) {
    KeepHints(Tokens(sql));
    // Oracle names may hold any character but the NUL byte.
    for (const Token& t : tokens_)
        if (t.kind == TokenKind::QuotedIdentifier && t.value.find('\0') != std::string::npos)
            ThrowOracle(911, "invalid character: byte NUL num nome entre aspas", PosOf(t));
}

// Keeps every token but comments. A comment that opens with '+' right
// after SELECT is Oracle's optimizer hint: it is kept for that SELECT.
void TokenCursor::KeepHints(std::vector<Token> tokens) {
    tokens_.reserve(tokens.size());
    for (Token& t : tokens) {
        if (t.kind != TokenKind::Comment) {
            tokens_.push_back(std::move(t));
            continue;
        }
        const bool afterSelect =
            !tokens_.empty() && tokens_.back().kind == TokenKind::Identifier && tokens_.back().value == "SELECT";
        if (afterSelect && t.value.starts_with('+')) hints_[tokens_.size() - 1] = t.value.substr(1);
    }
}

// Oracle ignores a hint it does not know, and so does the engine.
bool TokenCursor::OrderedHint() const {
    const auto hint = hints_.find(pos_);
    if (hint == hints_.end()) return false;
    std::string words = data::UpperAscii(hint->second);
    for (char& c : words)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = ' ';
    return (" " + words + " ").find(" ORDERED ") != std::string::npos;
}

const Token& TokenCursor::Peek(std::size_t ahead) const {
    const std::size_t index = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[index];
}

const Token& TokenCursor::Advance() {
    const Token& t = tokens_[pos_];
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
}

bool TokenCursor::IsKeyword(const char* word, std::size_t ahead) const {
    const Token& t = Peek(ahead);
    return t.kind == TokenKind::Identifier && t.value == word;
}

bool TokenCursor::AcceptKeyword(const char* word) {
    if (!IsKeyword(word)) return false;
    Advance();
    return true;
}

void TokenCursor::ExpectKeyword(const char* word, int code, const char* oracleText) {
    if (!AcceptKeyword(word)) Fail(code, oracleText);
}

bool TokenCursor::IsSymbol(const char* symbol, std::size_t ahead) const {
    const Token& t = Peek(ahead);
    return t.kind == TokenKind::Symbol && t.value == symbol;
}

bool TokenCursor::AcceptSymbol(const char* symbol) {
    if (!IsSymbol(symbol)) return false;
    Advance();
    return true;
}

void TokenCursor::ExpectSymbol(const char* symbol) {
    if (AcceptSymbol(symbol)) return;
    if (std::string(symbol) == ")") Fail(907, "missing right parenthesis");
    if (std::string(symbol) == "(") Fail(906, "missing left parenthesis");
    if (std::string(symbol) == ",") Fail(917, "missing comma");
    Fail(936, std::string("missing expression: esperado '") + symbol + "'");
}

void TokenCursor::Fail(int code, const std::string& text) const {
    const Token& t = Peek();
    const std::string near = t.kind == TokenKind::End ? "fim do comando" : "'" + t.text + "'";
    ThrowOracle(code, text + " em " + near, PosOf(t));
}

void TokenCursor::ExpectEnd() const {
    if (Peek().kind == TokenKind::End) return;
    if (IsSymbol(";")) Fail(911, "invalid character");
    Fail(933, "SQL command not properly ended");
}

bool TokenCursor::IsName(std::size_t ahead) const {
    const Token& t = Peek(ahead);
    return t.kind == TokenKind::QuotedIdentifier || (t.kind == TokenKind::Identifier && !IsReservedWord(t.value));
}

Name TokenCursor::TakeName() {
    if (!IsName()) Fail(904, "invalid identifier");
    const Token& t = Advance();
    return Name{t.value, t.kind == TokenKind::QuotedIdentifier};
}

std::vector<Name> TokenCursor::TakeDottedName() {
    std::vector<Name> parts{TakeName()};
    while (IsSymbol(".") && (Peek(1).kind == TokenKind::Identifier || Peek(1).kind == TokenKind::QuotedIdentifier)) {
        Advance();
        const Token& t = Advance();
        parts.push_back(Name{t.value, t.kind == TokenKind::QuotedIdentifier});
    }
    return parts;
}

std::optional<Name> TokenCursor::TakeOptionalAlias(bool allowAs) {
    if (IsKeyword("AS")) {
        if (!allowAs) Fail(933, "SQL command not properly ended (AS não é aceito antes do apelido de tabela)");
        Advance();
        return TakeName();
    }
    if (IsName()) return TakeName();
    return std::nullopt;
}

void TokenCursor::CheckColumnCount(std::size_t columnsSoFar) const {
    if (columnsSoFar >= kMaxColumns)
        Fail(1792, "maximum number of columns in a table or view is " + std::to_string(kMaxColumns));
}

void TokenCursor::CheckAndTerms(std::size_t conditions) const {
    if (conditions > kMaxAndTerms)
        Fail(3095,
             "expression level is too deep: mais de " + std::to_string(kMaxAndTerms) + " condições unidas por AND");
}

void TokenCursor::Deeper(int levels) {
    if (depth_ + levels > kMaxDepth) Fail(3095, "expression level is too deep, maximum " + std::to_string(kMaxDepth));
    depth_ += levels;
}

void TokenCursor::CheckChain(int links) {
    Deeper(links);
    depth_ -= links;
}

}  // namespace engine
