#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "SqlLexer.h"

namespace app {

// Reads a script's statements one at a time as its text streams in, with the
// project's SQL lexer: a statement ends at a ";" (not part of it) or at a
// line holding only "/"; a PL/SQL block (BEGIN or DECLARE ...) ends only at
// the "/" line. A ";" or "/" inside a literal, a quoted name or a comment
// never ends anything; the comments before a statement are left out. Text
// left at the end is a last statement. A UTF-8 byte-order mark at the start
// is skipped. It holds only the statement at hand and one piece of text read
// ahead, whatever the size of the script.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in);

    // The next statement, or nothing at the end of the script. Throws
    // DataError naming the line and column of text the lexer refuses (an
    // unterminated literal or comment), and ORA-24373 naming the line of a
    // statement (or comment) as soon as it passes data::kMaxStatementBytes.
    std::optional<std::string> Next();

private:
    // Drops the text already handed out and reads the next piece.
    void ReadMore();
    // Between statements, passes over ";" (empty statements) and blanks
    // without the lexer: a script of nothing else costs no tokens.
    void SkipEmptyStatements();
    void Tokenize();
    // Whether `token`, the last one read, may still go on in the next piece.
    bool MayGoOn(const data::Token& token, const data::Token& following) const;
    // Takes in the token at next_; returns a statement it ends.
    std::optional<std::string> Take(const data::Token& token, const data::Token& following);
    std::optional<std::string> Finish();
    // Whether the text held, up to the token not taken in (at `pendingOffset`),
    // will pass the limit whatever follows.
    bool SureToPassTheLimit(const data::Token& pending, std::size_t pendingOffset) const;
    [[noreturn]] void TooLong(int line) const;

    std::istream& in_;
    bool atEnd_ = false;
    bool started_ = false;             // the byte-order mark was looked for
    std::vector<char> piece_;          // what one read brings in
    std::string text_;                 // the unread text, from the statement at hand on
    std::size_t scanFrom_ = 0;         // offset in text_ of the first token not taken in
    data::TextPosition scanAt_;        // and its place in the script
    std::vector<data::Token> tokens_;  // of text_ from scanFrom_ (offsets from there)
    std::size_t next_ = 0;             // the first of tokens_ not taken in
    std::size_t start_;                // offset in text_ of the statement's first token, or npos
    std::size_t end_ = 0;              // just past its last token
    int startLine_ = 1;
    bool block_ = false;
    int previousLastLine_ = 0;       // the last line of the token before, for "/" lines
    std::size_t droppedBlanks_ = 0;  // blanks after the statement's last token, counted but no longer held
};

// A whole script's statements, as ScriptReader reads them.
std::vector<std::string> SplitScript(const std::string& script);

// One statement given whole (a command-line argument): a trailing ";" is
// dropped unless the statement is a PL/SQL block.
std::string StatementFromArgument(const std::string& argument);

}  // namespace app
