#include "SqlLexer.h"

#include "DataError.h"
#include "TextUtil.h"

namespace data {

namespace {

bool IsIdentStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }
bool IsIdentPart(unsigned char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
public:
    Scanner(std::string_view sql, bool keepComments, TextPosition start)
        : sql_(sql), keepComments_(keepComments), line_(start.line), firstColumn_(start.column) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        while (true) {
            SkipBlanks();
            Token token;
            token.offset = pos_;
            token.line = line_;
            token.column = static_cast<int>(pos_ - lineStart_) + (onFirstLine_ ? firstColumn_ : 1);
            if (pos_ >= sql_.size()) {
                tokens.push_back(token);
                return tokens;
            }
            if (ScanOne(token)) {
                token.text = std::string(sql_.substr(token.offset, pos_ - token.offset));
                tokens.push_back(std::move(token));
            }
        }
    }

private:
    char Peek(std::size_t ahead = 0) const { return pos_ + ahead < sql_.size() ? sql_[pos_ + ahead] : '\0'; }

    void Advance() {
        if (sql_[pos_] == '\n') {
            ++line_;
            lineStart_ = pos_ + 1;
            onFirstLine_ = false;
        }
        ++pos_;
    }

    void SkipBlanks() {
        while (pos_ < sql_.size() && (sql_[pos_] == ' ' || sql_[pos_] == '\t' || sql_[pos_] == '\r' ||
                                      sql_[pos_] == '\n' || sql_[pos_] == '\f'))
            Advance();
    }

    // Text that ran out inside a token is cut short; anything else is wrong
    // whatever may follow.
    [[noreturn]] void Fail(const Token& at, const std::string& what) const {
        const std::string message =
            what + " na linha " + std::to_string(at.line) + ", coluna " + std::to_string(at.column);
        if (pos_ >= sql_.size()) throw TextCutShort(message, at.offset, TextPosition{at.line, at.column});
        throw DataError(message);
    }

    // Returns false for a comment that is not kept.
    bool ScanOne(Token& token) {
        const char c = Peek();
        if (c == '-' && Peek(1) == '-') {
            while (pos_ < sql_.size() && sql_[pos_] != '\n') Advance();
            return Comment(token, 2, 0);
        }
        if (c == '/' && Peek(1) == '*') {
            Advance(), Advance();
            while (!(Peek() == '*' && Peek(1) == '/')) {
                if (pos_ >= sql_.size()) Fail(token, "Comentário não terminado");
                Advance();
            }
            Advance(), Advance();
            return Comment(token, 2, 2);
        }
        if (const std::size_t prefix = AlternativeQuotePrefix(); prefix > 0) return AlternativeQuote(token, prefix);
        // N'...' is a string of the national character set: the same text here.
        if ((c == 'n' || c == 'N') && Peek(1) == '\'') Advance();
        if (Peek() == '\'' || c == '"') {
            const char quote = Peek();
            token.kind = quote == '\'' ? TokenKind::String : TokenKind::QuotedIdentifier;
            Advance();
            while (true) {
                if (pos_ >= sql_.size())
                    Fail(token, quote == '\'' ? "Texto entre aspas simples não terminado"
                                              : "Identificador entre aspas não terminado");
                if (Peek() == quote) {
                    Advance();
                    if (Peek() != quote) break;  // a doubled quote stands for one
                }
                token.value += Peek();
                Advance();
            }
            return true;
        }
        if (c == ':' && (IsIdentPart(static_cast<unsigned char>(Peek(1))))) {
            token.kind = TokenKind::Parameter;
            Advance();
            while (pos_ < sql_.size() && IsIdentPart(static_cast<unsigned char>(Peek()))) Advance();
            token.value = std::string(sql_.substr(token.offset + 1, pos_ - token.offset - 1));
            return true;
        }
        if (IsIdentStart(static_cast<unsigned char>(c))) {
            token.kind = TokenKind::Identifier;
            while (pos_ < sql_.size() && IsIdentPart(static_cast<unsigned char>(Peek()))) Advance();
            token.value = UpperAscii(sql_.substr(token.offset, pos_ - token.offset));
            return true;
        }
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
            token.kind = TokenKind::Number;
            while (IsDigit(Peek())) Advance();
            if (Peek() == '.' && Peek(1) != '.') {
                Advance();
                while (IsDigit(Peek())) Advance();
            }
            if ((Peek() == 'e' || Peek() == 'E') &&
                (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
                Advance(), Advance();
                while (IsDigit(Peek())) Advance();
            }
            token.value = std::string(sql_.substr(token.offset, pos_ - token.offset));
            return true;
        }
        static constexpr std::string_view kTwoCharSymbols[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", ".."};
        token.kind = TokenKind::Symbol;
        for (std::string_view symbol : kTwoCharSymbols) {
            if (c == symbol[0] && Peek(1) == symbol[1]) {
                Advance(), Advance();
                token.value = std::string(symbol);
                return true;
            }
        }
        static const std::string_view kOneCharSymbols = "()[],.;+-*/=<>%@:&|";
        if (kOneCharSymbols.find(c) == std::string_view::npos) {
            // the first half of != or ^= at the very end
            if ((c == '!' || c == '^') && pos_ + 1 == sql_.size()) Advance();
            Fail(token, std::string("Caractere inesperado '") + c + "'");
        }
        Advance();
        token.value = std::string(1, c);
        return true;
    }

    // The length of q' or nq' (any letter case) when the text at hand opens
    // an alternative quoting, else 0.
    std::size_t AlternativeQuotePrefix() const {
        const auto is = [&](std::size_t ahead, char lower) {
            return Peek(ahead) == lower || Peek(ahead) == lower - ('a' - 'A');
        };
        if (is(0, 'q') && Peek(1) == '\'') return 2;
        if (is(0, 'n') && is(1, 'q') && Peek(2) == '\'') return 3;
        return 0;
    }

    // q'<delimiter>text<closing>' : the text is taken as it stands, quotes
    // included. [ { < ( close with ] } > ), any other character (a UTF-8
    // sequence counts as one) with itself; blanks cannot delimit.
    bool AlternativeQuote(Token& token, std::size_t prefix) {
        for (std::size_t i = 0; i < prefix; ++i) Advance();
        const char open = Peek();
        if (pos_ >= sql_.size() || open == ' ' || open == '\t' || open == '\r' || open == '\n')
            Fail(token, "Delimitador ausente ou inválido em texto q'...'");
        std::string closing(1, open);
        switch (open) {
            case '[': closing = "]"; break;
            case '{': closing = "}"; break;
            case '<': closing = ">"; break;
            case '(': closing = ")"; break;
            default:
                // the continuation bytes of a UTF-8 delimiter
                for (std::size_t i = 1; (static_cast<unsigned char>(Peek(i)) & 0xC0) == 0x80; ++i) closing += Peek(i);
        }
        const std::size_t from = pos_ + (open == closing[0] ? closing.size() : 1);
        while (pos_ < from) Advance();
        closing += '\'';
        while (sql_.substr(pos_, closing.size()) != closing) {
            if (pos_ >= sql_.size()) Fail(token, "Texto q'...' não terminado");
            Advance();
        }
        token.kind = TokenKind::String;
        token.value = std::string(sql_.substr(from, pos_ - from));
        for (std::size_t i = 0; i < closing.size(); ++i) Advance();
        return true;
    }

    bool Comment(Token& token, std::size_t open, std::size_t close) {
        if (!keepComments_) return false;
        token.kind = TokenKind::Comment;
        token.value = std::string(sql_.substr(token.offset + open, pos_ - token.offset - open - close));
        return true;
    }

    std::string_view sql_;
    bool keepComments_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_;
    int firstColumn_;  // of the text's first character, on its first line
    bool onFirstLine_ = true;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sql, bool keepComments, TextPosition start) {
    return Scanner(sql, keepComments, start).Run();
}

std::vector<std::string> FindParameters(std::string_view sql) {
    std::vector<std::string> names;
    for (const Token& token : Tokenize(sql)) {
        if (token.kind != TokenKind::Parameter) continue;
        bool known = false;
        for (const auto& name : names) known = known || EqualsIgnoreCase(name, token.value);
        if (!known) names.push_back(token.value);
    }
    return names;
}

}  // namespace data
