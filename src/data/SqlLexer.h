#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "DataError.h"

namespace data {

// Tokens of the Oracle-dialect SQL the module speaks. The one scanner of SQL
// text in the project: the data sets find their parameters with it and the
// engine's parser reads its tokens.
enum class TokenKind {
    Identifier,        // unquoted name, value upper-cased
    QuotedIdentifier,  // "Name", value without the quotes, "" undoubled
    String,            // 'text', value without the quotes, '' undoubled; also N'text',
                       // q'[text]' and nq'[text]' (any delimiter), value the text as it stands
    Number,            // 12, 12.5, .5, 1e3
    Parameter,         // :name or :1, value without the colon
    Symbol,            // operators and punctuation: ( ) , . ; + - * / || = <> != < <= > >= etc.
    Comment,           // -- line or /* block */ (only with keepComments)
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;   // the source text of the token
    std::string value;  // see TokenKind
    std::size_t offset = 0;
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in bytes
};

// The longest statement the project reads, in bytes. Oracle sets no length
// of its own, its tools do; this is SQLite's (SQLITE_MAX_SQL_LENGTH), which the
// translated statement must meet anyway. The engine refuses a longer one
// before reading it (ORA-24373), and a script as soon as a statement passes it.
inline constexpr std::size_t kMaxStatementBytes = 1000000;

// Where a text begins in the larger text it was taken from (a script read
// piece by piece), so that tokens and errors name their place in the whole.
struct TextPosition {
    int line = 1;
    int column = 1;
};

// Raised by Tokenize when the text ends inside a token (a literal, a quoted
// name or a comment left open): text read piece by piece may go on in the
// next piece. Names where that token starts; the tokens before it are whole.
class TextCutShort : public DataError {
public:
    TextCutShort(const std::string& message, std::size_t offset, TextPosition at)
        : DataError(message), offset_(offset), at_(at) {}
    std::size_t Offset() const { return offset_; }
    TextPosition At() const { return at_; }

private:
    std::size_t offset_;
    TextPosition at_;
};

// Splits `sql` into tokens, ending with one End token. Throws DataError naming
// the line and column of an unterminated string, identifier or comment, or of
// a character that belongs to no token. Lines and columns count from `start`.
std::vector<Token> Tokenize(std::string_view sql, bool keepComments = false, TextPosition start = {});

// Names of the bind parameters of a statement, in order of first occurrence,
// each once (compared without regard to letter case). Text inside string
// literals, quoted identifiers and comments is never a parameter.
std::vector<std::string> FindParameters(std::string_view sql);

}  // namespace data
