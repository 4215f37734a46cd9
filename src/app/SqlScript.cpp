#include "SqlScript.h"

#include <algorithm>
#include <istream>
#include <sstream>
#include <string_view>

#include "DataError.h"
#include "TextUtil.h"

namespace app {

namespace {

using data::Token;
using data::TokenKind;

// How much text is read ahead at a time (less when a line ends first, so
// that a statement typed at a terminal runs as its line is entered).
constexpr std::streamsize kPieceBytes = 32 * 1024;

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
bool IsSlashLine(const Token& token, int previousLastLine, const Token& following) {
    if (token.kind != TokenKind::Symbol || token.value != "/") return false;
    if (previousLastLine == token.line) return false;
    return following.kind == TokenKind::End || following.line > token.line;
}

}  // namespace

ScriptReader::ScriptReader(std::istream& in) : in_(in), start_(std::string::npos) { tokens_.push_back(Token{}); }

std::optional<std::string> ScriptReader::Next() {
    while (true) {
        while (tokens_[next_].kind != TokenKind::End) {
            const Token& token = tokens_[next_];
            const Token& following = tokens_[next_ + 1];
            if (MayGoOn(token, following)) break;
            ++next_;
            if (auto statement = Take(token, following)) return statement;
        }
        if (tokens_[next_].kind == TokenKind::End && atEnd_) return Finish();
        ReadMore();
    }
}

bool ScriptReader::MayGoOn(const Token& token, const Token& following) const {
    // Every token but the last is whole, and so is the last once blanks
    // follow it or the input has ended; a "/" is a line of its own only once
    // its line has ended.
    if (following.kind != TokenKind::End || atEnd_) return false;
    const std::size_t after = scanFrom_ + token.offset + token.text.size();
    if (token.text.empty() || after == text_.size()) return true;  // a literal or comment left open, or a cut token
    return token.kind == TokenKind::Symbol && token.value == "/" && text_.find('\n', after) == std::string::npos;
}

std::optional<std::string> ScriptReader::Take(const Token& token, const Token& following) {
    const std::size_t offset = scanFrom_ + token.offset;
    const bool slashLine = IsSlashLine(token, previousLastLine_, following);
    previousLastLine_ = LastLineOf(token);
    if (slashLine) return Finish();
    if (token.kind == TokenKind::Comment) {
        // A comment is held whole too: past the limit it is refused, even the script's last.
        if (token.text.size() > data::kMaxStatementBytes)
            TooLong(start_ != std::string::npos ? startLine_ : token.line);
        return std::nullopt;
    }
    const bool semicolon = token.kind == TokenKind::Symbol && token.value == ";";
    if (start_ == std::string::npos) {
        if (semicolon) return std::nullopt;  // an empty statement
        start_ = offset;
        startLine_ = token.line;
        block_ = StartsBlock(token);
    }
    if (semicolon && !block_) return Finish();
    end_ = offset + token.text.size();
    if (end_ - start_ + droppedBlanks_ > data::kMaxStatementBytes) TooLong(startLine_);
    return std::nullopt;
}

std::optional<std::string> ScriptReader::Finish() {
    if (start_ == std::string::npos) return std::nullopt;
    std::string statement = text_.substr(start_, end_ - start_);
    start_ = std::string::npos;
    droppedBlanks_ = 0;
    return statement;
}

void ScriptReader::ReadMore() {
    // Keep the statement at hand and the token not taken in yet.
    const Token& pending = tokens_[next_];
    const std::size_t pendingOffset = scanFrom_ + pending.offset;
    const std::size_t keep = std::min(start_, pendingOffset);
    // Refused as soon as what is held is sure to pass the limit, whatever
    // follows; no sooner, so that the limit holds to the byte.
    if (SureToPassTheLimit(pending, pendingOffset)) TooLong(start_ != std::string::npos ? startLine_ : pending.line);
    text_.erase(0, keep);
    if (start_ != std::string::npos) {
        start_ -= keep;
        end_ -= keep;
    }
    scanFrom_ = pendingOffset - keep;
    scanAt_ = {pending.line, pending.column};
    if (start_ != std::string::npos && pending.kind == TokenKind::End &&
        text_.size() - start_ + droppedBlanks_ > data::kMaxStatementBytes) {
        // Blanks and comments after the statement's last token, taken in: they
        // belong to it only if another of its tokens follows, and then it is
        // past the limit. Counted, not held, so that memory stays bounded.
        droppedBlanks_ += text_.size() - end_;
        text_.resize(end_);
        scanFrom_ = end_;
    }

    // One piece, up to the end of a line.
    piece_.resize(static_cast<std::size_t>(kPieceBytes) + 1);  // and get's closing NUL
    in_.get(piece_.data(), kPieceBytes + 1, '\n');
    text_.append(piece_.data(), static_cast<std::size_t>(in_.gcount()));
    if (in_.fail() && !in_.bad() && !in_.eof()) in_.clear();  // an empty line
    if (in_.good() && in_.peek() == '\n') text_ += static_cast<char>(in_.get());
    if (!in_.good()) atEnd_ = true;
    if (!started_) {
        // The mark is looked for once three bytes are there (or the input ended).
        if (text_.size() < 3 && !atEnd_) return;
        if (std::string_view(text_).starts_with("\xEF\xBB\xBF")) {
            text_.erase(0, 3);
            scanAt_.column = 1;
        }
        started_ = true;
    }
    if (start_ == std::string::npos) SkipEmptyStatements();
    Tokenize();
}

bool ScriptReader::SureToPassTheLimit(const Token& pending, std::size_t pendingOffset) const {
    const std::string_view rest = std::string_view(text_).substr(pendingOffset);
    // A comment is held whole: its own length.
    if (rest.starts_with("--") || rest.starts_with("/*")) return rest.size() > data::kMaxStatementBytes;
    // Every token taken in was checked in Take(); a symbol cut at the end grows
    // by one byte at most and is checked there too.
    if (pending.kind == TokenKind::End) return false;
    if (pending.kind == TokenKind::Symbol && pendingOffset + pending.text.size() == text_.size()) return false;
    // A word cut at the end, a literal left open or a "/" waiting for its line
    // to end: what is held so far belongs to one statement.
    const std::size_t from = start_ != std::string::npos ? start_ : pendingOffset;
    return text_.size() - from + droppedBlanks_ > data::kMaxStatementBytes;
}

void ScriptReader::SkipEmptyStatements() {
    // ";" and blanks never join the token after them: the scan may stop anywhere.
    std::size_t at = scanFrom_;
    for (; at < text_.size(); ++at) {
        const char c = text_[at];
        if (c == '\n') {
            ++scanAt_.line;
            scanAt_.column = 1;
            continue;
        }
        if (c == ';')
            previousLastLine_ = scanAt_.line;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\f')
            break;
        ++scanAt_.column;
    }
    scanFrom_ = at;
}

void ScriptReader::Tokenize() {
    next_ = 0;
    const std::string_view text = std::string_view(text_).substr(scanFrom_);
    try {
        tokens_ = data::Tokenize(text, true, scanAt_);
    } catch (const data::TextCutShort& cut) {
        // A literal or comment left open may end in the next piece; at the
        // end of the input it is the script's error. The tokens before it
        // are whole; it waits, in their list, for more text.
        if (atEnd_) throw;
        tokens_ = data::Tokenize(text.substr(0, cut.Offset()), true, scanAt_);
        Token open;
        open.kind = TokenKind::Comment;
        open.offset = cut.Offset();
        open.line = cut.At().line;
        open.column = cut.At().column;
        tokens_.back() = open;
        tokens_.push_back(Token{});
    }
}

void ScriptReader::TooLong(int line) const {
    throw data::EngineError("ORA-24373: invalid length specified for statement: o comando da linha " +
                                std::to_string(line) + " passa de " + std::to_string(data::kMaxStatementBytes) +
                                " bytes",
                            24373);
}

std::vector<std::string> SplitScript(const std::string& script) {
    std::istringstream in(script);
    ScriptReader reader(in);
    std::vector<std::string> statements;
    while (auto statement = reader.Next()) statements.push_back(std::move(*statement));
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
