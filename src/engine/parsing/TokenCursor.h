#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "SqlLexer.h"

namespace engine {

SourcePos PosOf(const data::Token& t);

// Words that end an expression or a list, so they can never be an alias.
bool IsReservedWord(const std::string& word);

// The parser's position in one statement's tokens: looking ahead, taking
// keywords, symbols and names, failing with Oracle's error at the token at
// hand, and the limits on how deep and how long a statement may be.
class TokenCursor {
public:
    // Comments are dropped; the optimizer hints among them are kept for
    // their SELECT. A statement longer than Oracle's limit, or a quoted name
    // holding a NUL byte, is refused.
    explicit TokenCursor(std::string_view sql);

    const data::Token& Peek(std::size_t ahead = 0) const;
    const data::Token& Advance();
    // The index of the token at hand, and the token at an index passed.
    std::size_t Position() const { return pos_; }
    const data::Token& TokenAt(std::size_t index) const { return tokens_[index]; }
    // The statement's whole text.
    std::string_view Text() const { return sql_; }

    bool IsKeyword(const char* word, std::size_t ahead = 0) const;
    bool AcceptKeyword(const char* word);
    void ExpectKeyword(const char* word, int code, const char* oracleText);
    bool IsSymbol(const char* symbol, std::size_t ahead = 0) const;
    bool AcceptSymbol(const char* symbol);
    void ExpectSymbol(const char* symbol);
    // The error `code` with `text`, at the token at hand.
    [[noreturn]] void Fail(int code, const std::string& text) const;
    void ExpectEnd() const;

    bool IsName(std::size_t ahead = 0) const;
    Name TakeName();
    // name ('.' name)*
    std::vector<Name> TakeDottedName();
    // [AS] alias; `allowAs`: Oracle takes AS before a column alias, not
    // before a table's.
    std::optional<Name> TakeOptionalAlias(bool allowAs);

    // ORDERED among the hints of the SELECT at the token at hand: its FROM
    // list is joined in the order written.
    bool OrderedHint() const;

    // One level deeper for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(TokenCursor& cursor) : cursor_(cursor) { cursor_.Deeper(1); }
        ~Nesting() { --cursor_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        TokenCursor& cursor_;
    };

    // Refused as the list reaches its 1001st column, before reading it.
    void CheckColumnCount(std::size_t columnsSoFar) const;
    // Refused as an AND reaches more conditions than the limit, before it
    // reads the next one.
    void CheckAndTerms(std::size_t conditions) const;
    // Checks a chain that will add `links` levels above the current depth.
    void CheckChain(int links);

private:
    void KeepHints(std::vector<data::Token> tokens);
    // `levels` more on top of the current depth, refused past the limit.
    void Deeper(int levels);

    std::string_view sql_;
    std::vector<data::Token> tokens_;
    std::map<std::size_t, std::string> hints_;  // by the index of their SELECT token
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace engine
