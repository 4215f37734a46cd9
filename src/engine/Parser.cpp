/*
 * Turns the text of one SQL statement into a tree of typed nodes by recursive descent. The
 * constructor breaks the text into a token list with the comments taken out. Run then picks a
 * parser from the leading keyword, and queries, blocks and expressions call one another as they
 * nest. They share one cursor into the token list and one depth counter, so a method must leave
 * the cursor on the first token it did not use. Errors carry an Oracle code, mostly with the
 * position of the token at hand, while known but unhandled syntax goes to ThrowUnsupported.
 */
#include "Parser.h"

#include <cctype>
#include <map>
#include <set>

#include "Decimal.h"
#include "OracleError.h"
#include "SqlLexer.h"
#include "TextUtil.h"

namespace engine {

namespace {

using data::Token;
using data::TokenKind;

// Words that end an expression or a list, so they can never be an alias.
const std::set<std::string>& ReservedWords() {
    // Built on the first call and reused afterwards. Entries must be upper case, as token values
    // are looked up unchanged. The set also keeps clause words out of aliases: without JOIN here,
    // `FROM a JOIN b` would take JOIN as the alias of a and ParseFromItem would no longer
    // recognise the join.
    static const std::set<std::string> words = {
        "ALL",    "AND",      "AS",      "ASC",    "BETWEEN",   "BY",     "CASE",   "CONNECT",   "CROSS",   "DELETE",
        "DESC",   "DISTINCT", "ELSE",    "END",    "ESCAPE",    "EXISTS", "FOR",    "FROM",      "FULL",    "GROUP",
        "HAVING", "IN",       "INNER",   "INSERT", "INTERSECT", "INTO",   "IS",     "JOIN",      "LEFT",    "LIKE",
        "MINUS",  "MODEL",    "NATURAL", "NOT",    "NULL",      "NULLS",  "ON",     "OR",        "ORDER",   "OUTER",
        "PIVOT",  "RIGHT",    "SELECT",  "SET",    "START",     "THEN",   "UNION",  "UNIQUE",    "UNPIVOT", "UPDATE",
        "USING",  "VALUES",   "WHEN",    "WHERE",  "WITH",      "FETCH",  "OFFSET", "RETURNING", "SAMPLE",  "PARTITION",
    };
    return words;
}

SourcePos PosOf(const Token& t) { return {t.line, t.column}; }

// A run of one associative operator (AND, OR, ||) as a balanced tree, so that
// a chain of any length stays shallow for everything that walks it.
ExprPtr Balanced(const std::string& op, std::vector<ExprPtr>& terms, const std::vector<SourcePos>& at,
                 std::size_t begin, std::size_t end) {
    // The range must hold at least one term: an empty one would recurse without end. The callers
    // begin with one term, and a lone term comes back unchanged with no operator node around it.
    if (end - begin == 1) return std::move(terms[begin]);
    // Five terms split at 2 into {0,1} and {2,3,4}, and the latter at 3 into {2} and {3,4}: three
    // levels of operators where a plain chain would have four.
    const std::size_t middle = begin + (end - begin) / 2;
    ExprPtr left = Balanced(op, terms, at, begin, middle);
    ExprPtr right = Balanced(op, terms, at, middle, end);
    // at[i] is the operator between terms i and i+1, so `at` is one shorter than `terms` and the
    // operator at this split is at[middle - 1].
    return std::make_unique<Binary>(at[middle - 1], op, std::move(left), std::move(right));
}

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

// The conditions an AND joins, through the ANDs in parentheses among them
// (a balanced tree, so the recursion stays shallow).
std::size_t AndTerms(const Expr& e) {
    // Parentheses leave no node of their own, so `a = 1 AND (b = 2 AND c = 3)` counts 3. An OR or
    // a NOT counts as one, whatever it holds.
    if (!e.Is<Binary>() || e.As<Binary>().op != "AND") return 1;
    return AndTerms(*e.As<Binary>().left) + AndTerms(*e.As<Binary>().right);
}

// The spellings != and ^= need no entry, because ParseComparison stores both as <>.
bool IsComparisonOperator(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// A comparison, a test (IN, BETWEEN, LIKE, IS NULL, EXISTS) or conditions
// joined by AND, OR, NOT (whose terms were checked where they were joined).
bool IsCondition(const Expr& e) {
    // Looks at the top node alone. Since parentheses add no node, `(a = 1)` passes just as `a = 1`
    // does.
    switch (e.kind) {
        case NodeKind::Binary: {
            const std::string& op = e.As<Binary>().op;
            return IsComparisonOperator(op) || op == "AND" || op == "OR";
        }
        // The signs + and - are Unary nodes too, and they yield values rather than conditions.
        case NodeKind::Unary: return e.As<Unary>().op == "NOT";
        case NodeKind::Between:
        case NodeKind::InList:
        case NodeKind::InQuery:
        case NodeKind::Like:
        case NodeKind::IsNull:
        case NodeKind::Exists: return true;
        // Literals, columns, arithmetic, function calls and CASE land here, so none of them can
        // stand alone as a WHERE condition.
        default: return false;
    }
}

// Parses one statement per object: the cursor is not rewound after Run. Methods hold references
// and pointers to tokens across calls to Advance, which works because the token list does not
// change once the constructor is done.
class Parser {
public:
    explicit Parser(std::string_view sql) : sql_(sql) {
        // Has to come before the loop below, which checks the list that this call fills.
        KeepHints(Tokens(sql));
        // Oracle names may hold any character but the NUL byte.
        for (const Token& t : tokens_)
            if (t.kind == TokenKind::QuotedIdentifier && t.value.find('\0') != std::string::npos)
                ThrowOracle(911, "invalid character: byte NUL num nome entre aspas", PosOf(t));
    }

    // Entry point, called once. Each branch consumes its own statement, and whatever it leaves
    // unread is refused by ExpectEnd, except after SET ROLE.
    std::unique_ptr<Statement> Run() {
        auto statement = std::make_unique<Statement>();
        statement->pos = PosOf(Peek());
        // SELECT is tested but not consumed, because ParseBlock needs the cursor on that very
        // token to find its hint.
        if (IsKeyword("SELECT") || IsSymbol("(")) {
            statement->kind = StatementKind::Select;
            statement->query = ParseQuery();
        } else if (AcceptKeyword("INSERT")) {
            ParseInsert(*statement);
        } else if (AcceptKeyword("UPDATE")) {
            ParseUpdate(*statement);
        } else if (AcceptKeyword("DELETE")) {
            ParseDelete(*statement);
        } else if (AcceptKeyword("BEGIN")) {
            ParseBlock(*statement);
        } else if (IsKeyword("SET") && IsKeyword("ROLE", 1)) {
            Advance(), Advance();
            ParseSetRole(*statement);
            // Returns without ExpectEnd: ParseSetRole may take the secret from the raw text and
            // leave its tokens unread, which would otherwise be reported as a badly ended command.
            return statement;
        } else if (IsKeyword("WITH")) {
            ThrowUnsupported("a cláusula WITH", PosOf(Peek()));
        } else if (Peek().kind == TokenKind::End) {
            ThrowOracle(900, "invalid SQL statement: comando vazio");
        } else {
            ThrowOracle(900, "invalid SQL statement: '" + Peek().text + "'", PosOf(Peek()));
        }
        ExpectEnd();
        return statement;
    }

private:
    // The statement's tokens; a statement longer than Oracle's limit is
    // refused before it is read.
    static std::vector<Token> Tokens(std::string_view sql) {
        // The size is measured in bytes, not characters, and a text of exactly the limit passes.
        if (sql.size() > data::kMaxStatementBytes)
            ThrowOracle(24373, "invalid length specified for statement: comando de " + std::to_string(sql.size()) +
                                   " bytes, o limite é " + std::to_string(data::kMaxStatementBytes));
        // Comments are asked for because hints arrive as comments; KeepHints drops the rest.
        return data::Tokenize(sql, /*keepComments=*/true);
    }

    // Keeps every token but comments. A comment that opens with '+' right
    // after SELECT is Oracle's optimizer hint: it is kept for that SELECT.
    void KeepHints(std::vector<Token> tokens) {
        tokens_.reserve(tokens.size());
        for (Token& t : tokens) {
            if (t.kind != TokenKind::Comment) {
                tokens_.push_back(std::move(t));
                continue;
            }
            // Compares with the last token kept, so an ordinary comment between SELECT and the
            // hint does no harm. A quoted "SELECT" is a name of another token kind and does not
            // count.
            const bool afterSelect =
                !tokens_.empty() && tokens_.back().kind == TokenKind::Identifier && tokens_.back().value == "SELECT";
            // The key is the index of the SELECT just stored, the same value pos_ has when
            // ParseBlock reaches it. A second hint after the same SELECT replaces the first.
            if (afterSelect && t.value.starts_with('+')) hints_[tokens_.size() - 1] = t.value.substr(1);
        }
    }

    // ORDERED among the hints of the SELECT at token `select`: its FROM list
    // is joined in the order written. Oracle ignores a hint it does not
    // know, and so does the engine.
    bool OrderedHint(std::size_t select) const {
        // Matches whole words by turning each character other than a letter, digit or underscore
        // into a blank and padding both ends. `leading(a) ordered` becomes ` LEADING A  ORDERED `
        // and matches, while `ORDERED_X` does not, since the underscore stays.
        const auto hint = hints_.find(select);
        if (hint == hints_.end()) return false;
        std::string words = data::UpperAscii(hint->second);
        for (char& c : words)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = ' ';
        return (" " + words + " ").find(" ORDERED ") != std::string::npos;
    }

    // ---- token access ----
    const Token& Peek(std::size_t ahead = 0) const {
        // Looking past the end yields the last token again, so callers can test several tokens
        // ahead without checking the length. The list must not be empty, or size() - 1 would wrap
        // around.
        const std::size_t index = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[index];
    }
    const Token& Advance() {
        const Token& t = tokens_[pos_];
        // The cursor stops on the last token, so repeated calls at the end return that token
        // instead of running off the list.
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return t;
    }
    // `word` must be given in upper case. A quoted identifier with the same letters does not
    // match, so "FROM" in quotes stays a name.
    bool IsKeyword(const char* word, std::size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == TokenKind::Identifier && t.value == word;
    }
    bool AcceptKeyword(const char* word) {
        if (!IsKeyword(word)) return false;
        Advance();
        return true;
    }
    void ExpectKeyword(const char* word, int code, const char* oracleText) {
        if (!AcceptKeyword(word)) Fail(code, oracleText);
    }
    bool IsSymbol(const char* symbol, std::size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == TokenKind::Symbol && t.value == symbol;
    }
    bool AcceptSymbol(const char* symbol) {
        if (!IsSymbol(symbol)) return false;
        Advance();
        return true;
    }
    // The message depends on the symbol that is missing; one without a code of its own, such as
    // the = of an UPDATE assignment, is reported as ORA-00936. The text is wrapped in std::string
    // because == on two char pointers would compare addresses.
    void ExpectSymbol(const char* symbol) {
        if (AcceptSymbol(symbol)) return;
        if (std::string(symbol) == ")") Fail(907, "missing right parenthesis");
        if (std::string(symbol) == "(") Fail(906, "missing left parenthesis");
        if (std::string(symbol) == ",") Fail(917, "missing comma");
        Fail(936, std::string("missing expression: esperado '") + symbol + "'");
    }
    // Reports the token under the cursor, so a caller must fail before it advances past the
    // offending token.
    [[noreturn]] void Fail(int code, const std::string& text) const {
        const Token& t = Peek();
        const std::string near = t.kind == TokenKind::End ? "fim do comando" : "'" + t.text + "'";
        ThrowOracle(code, text + " em " + near, PosOf(t));
    }
    void ExpectEnd() {
        if (Peek().kind == TokenKind::End) return;
        // A semicolon gets its own code here. The one that closes a BEGIN block never reaches this
        // point, as ParseBlock has consumed it.
        if (IsSymbol(";")) Fail(911, "invalid character");
        Fail(933, "SQL command not properly ended");
    }

    // A quoted identifier is a name whatever it spells, so "ORDER" in quotes may name a column
    // while bare ORDER may not.
    bool IsName(std::size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.kind == TokenKind::QuotedIdentifier ||
               (t.kind == TokenKind::Identifier && !ReservedWords().count(t.value));
    }
    Name TakeName() {
        if (!IsName()) Fail(904, "invalid identifier");
        const Token& t = Advance();
        return Name{t.value, t.kind == TokenKind::QuotedIdentifier};
    }
    // name ('.' name)*
    std::vector<Name> TakeDottedName() {
        std::vector<Name> parts{TakeName()};
        // Parts after a dot are not checked against the reserved words, since no clause can begin
        // there. A dot not followed by an identifier is left unread for the caller.
        while (IsSymbol(".") &&
               (Peek(1).kind == TokenKind::Identifier || Peek(1).kind == TokenKind::QuotedIdentifier)) {
            Advance();
            const Token& t = Advance();
            parts.push_back(Name{t.value, t.kind == TokenKind::QuotedIdentifier});
        }
        return parts;
    }
    // After AS a name is required. Without AS the next token is taken only if it can be a name, so
    // in `SELECT a FROM t` the word FROM ends the item instead of becoming its alias.
    std::optional<Name> TakeOptionalAlias(bool allowAs) {
        if (IsKeyword("AS")) {
            if (!allowAs) Fail(933, "SQL command not properly ended (AS não é aceito antes do apelido de tabela)");
            Advance();
            return TakeName();
        }
        if (IsName()) return TakeName();
        return std::nullopt;
    }

    // ---- queries ----
    QueryPtr ParseQuery() {
        // Each sub-query takes one level while it is being read, so nested queries meet the depth
        // limit before the recursion itself grows too deep.
        const Nesting nesting(*this);
        auto query = std::make_unique<Query>();
        query->pos = PosOf(Peek());
        query->first = ParseQueryTerm();
        while (true) {
            SetOperator op;
            // Must be tested before plain UNION. Otherwise UNION would be consumed alone and
            // ParseBlock would find ALL where it wants SELECT.
            if (IsKeyword("UNION") && IsKeyword("ALL", 1)) {
                Advance(), Advance();
                op = SetOperator::UnionAll;
            } else if (AcceptKeyword("UNION")) {
                op = SetOperator::Union;
            } else if (AcceptKeyword("INTERSECT")) {
                op = SetOperator::Intersect;
            } else if (AcceptKeyword("MINUS")) {
                op = SetOperator::Minus;
            } else {
                break;
            }
            // The members form a flat list in written order: the operators get no precedence over
            // one another here.
            query->rest.emplace_back(op, ParseQueryTerm());
        }
        // ORDER BY is read after the last member and so applies to the whole compound query;
        // ParseBlock leaves it unread for that reason.
        if (IsKeyword("ORDER") && IsKeyword("BY", 1)) {
            Advance(), Advance();
            query->orderBy = ParseOrderItems();
        }
        if (IsKeyword("FOR") && IsKeyword("UPDATE", 1)) ThrowUnsupported("FOR UPDATE", PosOf(Peek()));
        return query;
    }

    // Reads one member of a compound query. Parentheses around a single block are dropped, and
    // they may be nested, since ParseQuery comes back here.
    std::unique_ptr<QueryBlock> ParseQueryTerm() {
        if (IsSymbol("(")) {
            const SourcePos at = PosOf(Advance());
            auto inner = ParseQuery();
            ExpectSymbol(")");
            // Just the first block of the inner query is handed on, so further members or an
            // ordering would be lost without this refusal.
            if (!inner->rest.empty() || !inner->orderBy.empty())
                ThrowUnsupported("consulta composta ou ordenada entre parênteses como membro de UNION", at);
            return std::move(inner->first);
        }
        return ParseBlock();
    }

    std::unique_ptr<QueryBlock> ParseBlock() {
        auto block = std::make_unique<QueryBlock>();
        block->pos = PosOf(Peek());
        // Must run before SELECT is consumed, as hints are stored under the index of that token.
        block->ordered = OrderedHint(pos_);
        ExpectKeyword("SELECT", 928, "missing SELECT keyword");
        if (AcceptKeyword("DISTINCT") || AcceptKeyword("UNIQUE"))
            block->distinct = true;
        else
            AcceptKeyword("ALL");
        do {
            // The count is taken before the item is read, so an overlong list stops at the first
            // item too many.
            CheckColumnCount(block->items.size());
            block->items.push_back(ParseSelectItem());
        } while (AcceptSymbol(","));
        ExpectKeyword("FROM", 923, "FROM keyword not found where expected");
        do block->from.push_back(ParseFromItem());
        while (AcceptSymbol(","));
        // The clauses are tried once each in this fixed order. One written out of place stays
        // unread and is refused later by whoever expects the end or a closing parenthesis.
        if (AcceptKeyword("WHERE")) block->where = ParseCondition();
        if (IsKeyword("CONNECT") || IsKeyword("START"))
            ThrowUnsupported("consulta hierárquica (CONNECT BY)", PosOf(Peek()));
        if (IsKeyword("GROUP") && IsKeyword("BY", 1)) {
            Advance(), Advance();
            do block->groupBy.push_back(ParseExpr());
            while (AcceptSymbol(","));
        }
        // HAVING is accepted without a GROUP BY in front of it.
        if (AcceptKeyword("HAVING")) block->having = ParseCondition();
        return block;
    }

    // Reads `*`, a qualified star, or an expression with an optional alias. The star forms are
    // tried first because ParseExpr cannot read them.
    SelectItem ParseSelectItem() {
        SelectItem item;
        item.pos = PosOf(Peek());
        if (AcceptSymbol("*")) {
            item.star = true;
            return item;
        }
        // qualifier.* (one or two name parts)
        for (std::size_t parts = 1; parts <= 2; ++parts) {
            // Names sit at even offsets and dots at odd ones. For `s.t.*` one part fails, as
            // offset 2 holds t and not the star; two parts match names at 0 and 2, dots at 1 and
            // 3, and the star at 4. Nothing is consumed until the whole pattern fits.
            bool match = true;
            for (std::size_t i = 0; i < parts && match; ++i)
                match =
                    (Peek(i * 2).kind == TokenKind::Identifier || Peek(i * 2).kind == TokenKind::QuotedIdentifier) &&
                    IsSymbol(".", i * 2 + 1);
            if (match && IsSymbol("*", parts * 2)) {
                for (std::size_t i = 0; i < parts; ++i) {
                    const Token& t = Advance();
                    item.starQualifier.push_back(Name{t.value, t.kind == TokenKind::QuotedIdentifier});
                    // Skips the dot after this part.
                    Advance();
                }
                Advance();
                item.star = true;
                return item;
            }
        }
        // start and end mark the expression's tokens as a half-open range. The end is noted before
        // the alias is read, so the alias does not become part of the expression's text.
        const std::size_t start = pos_;
        item.expr = ParseExpr();
        const std::size_t end = pos_;
        item.alias = TakeOptionalAlias(true);
        item.heading = HeadingOf(item, start, end);
        return item;
    }

    // The name Oracle gives a result column: the alias, a column's own name,
    // else the expression's text upper-cased without blanks.
    std::string HeadingOf(const SelectItem& item, std::size_t start, std::size_t end) const {
        // `t.name` is headed by its last part alone, and `a + nvl(b, 0)` by `A+NVL(B,0)`. Blanks
        // and comments vanish because the text is joined from tokens.
        if (item.alias) return item.alias->text;
        if (item.expr->Is<ColumnRef>()) return item.expr->As<ColumnRef>().parts.back().text;
        std::string heading;
        for (std::size_t i = start; i < end; ++i) {
            const Token& t = tokens_[i];
            // Quoted identifiers keep their case; all other tokens are upper-cased, string
            // literals included.
            heading += t.kind == TokenKind::QuotedIdentifier ? t.text : data::UpperAscii(t.text);
        }
        std::erase(heading, '\0');  // a name holds no NUL byte (a literal's may)
        return heading;
    }

    FromItem ParseFromItem() {
        FromItem item;
        item.pos = PosOf(Peek());
        if (AcceptSymbol("(")) {
            // A parenthesis here has to open a query, possibly behind further parentheses; a
            // parenthesised table name is refused.
            if (!IsKeyword("SELECT") && !IsSymbol("(")) Fail(903, "invalid table name");
            item.subquery = ParseQuery();
            ExpectSymbol(")");
        } else {
            item.table = TakeDottedName();
            if (IsSymbol("@")) ThrowUnsupported("database link (@)", PosOf(Peek()));
        }
        item.alias = TakeOptionalAlias(false);
        // Checked after the alias so that both `a JOIN b` and `a x JOIN b` are caught. The words
        // are reserved, so the alias step cannot have swallowed them.
        for (const char* join : {"JOIN", "LEFT", "RIGHT", "FULL", "INNER", "CROSS", "NATURAL"})
            if (IsKeyword(join)) ThrowUnsupported("junção ANSI (" + std::string(join) + ")", PosOf(Peek()));
        return item;
    }

    // Serves both a query's ORDER BY and a window's. The caller has consumed ORDER BY already.
    // nullsFirst is set just when NULLS is written, which leaves the default ordering of nulls to
    // whoever reads the item.
    std::vector<OrderItem> ParseOrderItems() {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = ParseExpr();
            if (AcceptKeyword("DESC"))
                item.descending = true;
            else
                AcceptKeyword("ASC");
            if (AcceptKeyword("NULLS")) {
                if (AcceptKeyword("FIRST"))
                    item.nullsFirst = true;
                else if (AcceptKeyword("LAST"))
                    item.nullsFirst = false;
                else
                    Fail(933, "SQL command not properly ended");
            }
            items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        return items;
    }

    // ---- expressions ----
    ExprPtr ParseExpr() {
        // Nested expressions come back through here: parentheses, call arguments and the parts of
        // CASE, one level each. From here the calls go from the loosest binding to the tightest:
        // OR, AND, NOT, comparison, additive, multiplicative, sign, primary.
        const Nesting nesting(*this);
        return ParseOr();
    }

    // A condition where Oracle wants one (WHERE, HAVING, CASE WHEN): a bare
    // value, such as a statement cut short after a column, is ORA-00920.
    ExprPtr ParseCondition() {
        ExprPtr condition = ParseExpr();
        // Runs once the expression has been read, so the error points at the token after it: for
        // `WHERE a` that is the end of the command.
        ExpectCondition(*condition);
        return condition;
    }
    // Refuses `e` where the token at hand should have been a relational operator.
    void ExpectCondition(const Expr& e) const {
        if (!IsCondition(e)) Fail(920, "invalid relational operator");
    }

    // A lone term passes through unchecked, since plain values such as select items also come this
    // way. Terms must be conditions once an OR joins them.
    ExprPtr ParseOr() {
        std::vector<ExprPtr> terms;
        std::vector<SourcePos> at;
        terms.push_back(ParseAnd());
        while (IsKeyword("OR")) {
            // Checked before OR is consumed, so the error points at the OR, the place where an
            // operator was due.
            ExpectCondition(*terms.back());
            at.push_back(PosOf(Advance()));
            terms.push_back(ParseAnd());
        }
        // The loop checks a term when it meets the next OR, so the last one is left to check here.
        if (terms.size() > 1) ExpectCondition(*terms.back());
        return Balanced("OR", terms, at, 0, terms.size());
    }

    ExprPtr ParseAnd() {
        std::vector<ExprPtr> terms;
        std::vector<SourcePos> at;
        terms.push_back(ParseNot());
        // The first term may itself be an AND in parentheses, so the count can start above one.
        std::size_t conditions = AndTerms(*terms.back());
        while (IsKeyword("AND")) {
            ExpectCondition(*terms.back());
            // Refuses early, counting the next term as one condition. With 998 so far this passes
            // at 999; if the term then proves to be `(x = 1 AND y = 2)`, the total is 1000 and the
            // second check refuses it.
            CheckAndTerms(conditions + 1);
            at.push_back(PosOf(Advance()));
            terms.push_back(ParseNot());
            conditions += AndTerms(*terms.back());
            CheckAndTerms(conditions);
        }
        if (terms.size() > 1) ExpectCondition(*terms.back());
        return Balanced("AND", terms, at, 0, terms.size());
    }

    // NOT binds tighter than AND: `NOT a = 1 AND b = 2` negates the first comparison alone.
    ExprPtr ParseNot() {
        if (IsKeyword("NOT")) {
            const SourcePos at = PosOf(Advance());
            // Each NOT recurses, so each takes a level; a long row of them meets the depth limit
            // like any other nesting.
            const Nesting nesting(*this);
            ExprPtr operand = ParseNot();
            ExpectCondition(*operand);
            return std::make_unique<Unary>(at, "NOT", std::move(operand));
        }
        return ParseComparison();
    }

    // Reads at most one comparison or test. In `a = b = c` the second = stays unread and is
    // refused further up. Without an operator the left side comes back as it is.
    ExprPtr ParseComparison() {
        ExprPtr left = ParseAdditive();
        const Token& t = Peek();
        const SourcePos at = PosOf(t);
        if (t.kind == TokenKind::Symbol) {
            static const std::set<std::string> ops = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
            if (ops.count(t.value)) {
                // The three spellings of inequality become one here, so later code has a single
                // operator to handle.
                std::string op = t.value == "!=" || t.value == "^=" ? "<>" : t.value;
                Advance();
                if (IsKeyword("ANY") || IsKeyword("SOME") || IsKeyword("ALL"))
                    ThrowUnsupported("comparação com ANY/SOME/ALL", PosOf(Peek()));
                // std::move is only a cast here: `left` is emptied inside the constructor, after
                // the right side has been parsed, whatever order the arguments are evaluated in.
                return std::make_unique<Binary>(at, op, std::move(left), ParseAdditive());
            }
            // Other symbols, such as a comma or a closing parenthesis, end the comparison and
            // belong to the caller.
            return left;
        }
        if (AcceptKeyword("IS")) {
            const bool negated = AcceptKeyword("NOT");
            ExpectKeyword("NULL", 908, "missing NULL keyword");
            return std::make_unique<IsNull>(at, std::move(left), negated);
        }
        bool negated = false;
        // Looks one token further before taking NOT, so a NOT that starts none of these tests
        // stays unread for the caller to refuse.
        if (IsKeyword("NOT") && (IsKeyword("IN", 1) || IsKeyword("BETWEEN", 1) || IsKeyword("LIKE", 1))) {
            Advance();
            negated = true;
        }
        if (AcceptKeyword("IN")) {
            ExpectSymbol("(");
            // The word after the parenthesis decides between a sub-query and a list of values. An
            // empty list fails in ParsePrimary, which finds no expression at the closing
            // parenthesis.
            if (IsKeyword("SELECT")) {
                auto query = ParseQuery();
                ExpectSymbol(")");
                return std::make_unique<InQuery>(at, std::move(left), std::move(query), negated);
            }
            auto in = std::make_unique<InList>(at, std::move(left), negated);
            do in->items.push_back(ParseAdditive());
            while (AcceptSymbol(","));
            ExpectSymbol(")");
            return in;
        }
        if (AcceptKeyword("BETWEEN")) {
            // Bounds are read below the level of AND, so in `a BETWEEN 1 AND 2 AND b = 3` the
            // first AND separates the bounds and the second is left for ParseAnd.
            ExprPtr low = ParseAdditive();
            ExpectKeyword("AND", 905, "missing keyword AND");
            ExprPtr high = ParseAdditive();
            return std::make_unique<Between>(at, std::move(left), std::move(low), std::move(high), negated);
        }
        if (AcceptKeyword("LIKE")) {
            auto like = std::make_unique<Like>(at, std::move(left), ParseAdditive(), negated);
            if (AcceptKeyword("ESCAPE")) like->escape = ParseAdditive();
            return like;
        }
        if (negated) Fail(920, "invalid relational operator");
        return left;
    }

    // + - || from left to right; each run of || becomes one balanced
    // concatenation, the others a chain that counts toward the depth limit.
    ExprPtr ParseAdditive() {
        // operands[i + 1] is the right side of ops[i]. Everything is collected first because a run
        // of || can be balanced only once its length is known.
        std::vector<ExprPtr> operands;
        // Pointers into the token list, valid because it no longer changes.
        std::vector<const Token*> ops;
        operands.push_back(ParseMultiplicative());
        int links = 0;
        while (IsSymbol("+") || IsSymbol("-") || IsSymbol("||")) {
            ops.push_back(&Advance());
            // Only + and - count, over the whole list, even when || stands between them.
            if (ops.back()->value != "||") CheckChain(++links);
            operands.push_back(ParseMultiplicative());
        }
        ExprPtr left = std::move(operands[0]);
        // For `a + b || c || d - e`, the + gives (a + b); the two || then join (a + b), c and d in
        // one balanced tree; the final - takes that tree as its left side.
        for (std::size_t i = 0; i < ops.size();) {
            if (ops[i]->value != "||") {
                left = std::make_unique<Binary>(PosOf(*ops[i]), ops[i]->value, std::move(left),
                                                std::move(operands[i + 1]));
                ++i;
                continue;
            }
            std::vector<ExprPtr> run;
            std::vector<SourcePos> at;
            // What has been built so far becomes the first term of the run, which keeps the
            // left-to-right order.
            run.push_back(std::move(left));
            for (; i < ops.size() && ops[i]->value == "||"; ++i) {
                at.push_back(PosOf(*ops[i]));
                run.push_back(std::move(operands[i + 1]));
            }
            left = Balanced("||", run, at, 0, run.size());
        }
        return left;
    }

    // Groups from the left, so `a / b * c` is (a / b) * c. The order matters for division, which
    // is why this chain is not balanced.
    ExprPtr ParseMultiplicative() {
        ExprPtr left = ParseUnary();
        int links = 0;
        while (IsSymbol("*") || IsSymbol("/")) {
            const Token& t = Advance();
            CheckChain(++links);
            left = std::make_unique<Binary>(PosOf(t), t.value, std::move(left), ParseUnary());
        }
        return left;
    }

    // A sign binds tighter than * and /, so `-a * b` is (-a) * b. Each sign recurses and takes one
    // level.
    ExprPtr ParseUnary() {
        if (IsSymbol("-") || IsSymbol("+")) {
            const Token& t = Advance();
            const Nesting nesting(*this);
            return std::make_unique<Unary>(PosOf(t), t.value, ParseUnary());
        }
        return ParsePrimary();
    }

    ExprPtr ParsePrimary() {
        const Token& t = Peek();
        const SourcePos at = PosOf(t);
        switch (t.kind) {
            // `t` refers to an entry in the token list, so it still names this token after
            // Advance.
            case TokenKind::Number: Advance(); return NumberLiteral(t);
            case TokenKind::String: Advance(); return std::make_unique<Literal>(at, Literal::Type::String, t.value);
            case TokenKind::Parameter: Advance(); return std::make_unique<Parameter>(at, t.value);
            case TokenKind::Symbol:
                if (t.value == "(") {
                    Advance();
                    // SELECT must follow at once for a sub-query. With doubled parentheses the
                    // first pair goes through ParseExpr, which returns here for the second.
                    if (IsKeyword("SELECT")) {
                        auto query = ParseQuery();
                        ExpectSymbol(")");
                        return std::make_unique<SubQuery>(at, std::move(query));
                    }
                    ExprPtr inner = ParseExpr();
                    if (IsSymbol(",")) ThrowUnsupported("lista de expressões entre parênteses", PosOf(Peek()));
                    ExpectSymbol(")");
                    // The inner node is returned bare: the shape of the tree alone records the
                    // grouping.
                    return inner;
                }
                // Fail does not return, so control cannot fall into the next case.
                Fail(936, "missing expression");
            case TokenKind::QuotedIdentifier: return ParseNameExpr();
            case TokenKind::Identifier: break;
            default: Fail(936, "missing expression");
        }
        if (t.value == "NULL") {
            Advance();
            return std::make_unique<Literal>(at, Literal::Type::Null, "");
        }
        if (t.value == "CASE") return ParseCase();
        if (t.value == "EXISTS") {
            Advance();
            ExpectSymbol("(");
            auto query = ParseQuery();
            ExpectSymbol(")");
            return std::make_unique<Exists>(at, std::move(query));
        }
        // DATE opens a literal only in front of a string; otherwise it goes on to ParseNameExpr
        // like any other name.
        if (t.value == "DATE" && Peek(1).kind == TokenKind::String) {
            Advance();
            const Token& text = Advance();
            return std::make_unique<Literal>(at, Literal::Type::Date, text.value);
        }
        if ((t.value == "TIMESTAMP" || t.value == "INTERVAL") && Peek(1).kind == TokenKind::String)
            ThrowUnsupported("literal " + t.value, at);
        // Concerns the bare words alone; quoted names took the QuotedIdentifier case above.
        if (t.value == "PRIOR" || t.value == "LEVEL" || t.value == "CONNECT_BY_ROOT") ThrowUnsupported(t.value, at);
        if (t.value == "TRIM" && IsSymbol("(", 1)) return ParseTrim();
        if (t.value == "CAST" && IsSymbol("(", 1)) ThrowUnsupported("CAST", at);
        // Must follow the tests for NULL, CASE and EXISTS, which are reserved words themselves and
        // would be refused here.
        if (ReservedWords().count(t.value)) Fail(936, "missing expression");
        return ParseNameExpr();
    }

    // Oracle refuses a literal past NUMBER's range where it is written.
    static ExprPtr NumberLiteral(const Token& t) {
        // The conversion is done just to see whether it throws; its result is dropped and the
        // literal keeps the token's text.
        try {
            Decimal::FromText(t.value);
        } catch (const data::EngineError&) {
            ThrowOracle(1426, "numeric overflow: " + t.text, PosOf(t));
        }
        return std::make_unique<Literal>(PosOf(t), Literal::Type::Number, t.value);
    }

    // column, alias.column, schema.package.routine[(args)], function(args) [OVER (...)]
    ExprPtr ParseNameExpr() {
        const SourcePos at = PosOf(Peek());
        std::vector<Name> parts = TakeDottedName();
        // The outer join mark also begins with a parenthesis, so it has to be tested before the
        // call. All three tokens are compared, which lets `f(+1)` through as a call with a signed
        // argument.
        if (IsSymbol("(") && IsSymbol("+", 1) && IsSymbol(")", 2)) {
            Advance(), Advance(), Advance();
            auto column = std::make_unique<ColumnRef>(at, std::move(parts));
            column->outerJoinMark = true;
            return column;
        }
        // Any name without parentheses becomes a ColumnRef, even if it names a routine; telling
        // the two apart is left to later code.
        if (!IsSymbol("(")) return std::make_unique<ColumnRef>(at, std::move(parts));
        Advance();
        auto call = std::make_unique<FunctionCall>(at, std::move(parts));
        if (AcceptSymbol("*")) {
            call->starArg = true;
        } else if (!IsSymbol(")")) {
            if (AcceptKeyword("DISTINCT") || AcceptKeyword("UNIQUE"))
                call->distinct = true;
            else
                AcceptKeyword("ALL");
            do {
                // A named argument shows by the arrow one token after its name, so it is caught
                // before ParseExpr reads the name as a column.
                if (IsSymbol("=>", 1)) ThrowUnsupported("argumento nomeado (=>)", PosOf(Peek()));
                call->args.push_back(ParseExpr());
            } while (AcceptSymbol(","));
        }
        ExpectSymbol(")");
        if (IsKeyword("WITHIN") || IsKeyword("KEEP")) ThrowUnsupported(Peek().value, PosOf(Peek()));
        if (AcceptKeyword("OVER")) call->over = ParseWindow();
        return call;
    }

    // Both parts are optional, so `OVER ()` gives an empty specification. That differs from no
    // OVER at all, where call->over is not assigned.
    std::unique_ptr<WindowSpec> ParseWindow() {
        auto window = std::make_unique<WindowSpec>();
        ExpectSymbol("(");
        if (AcceptKeyword("PARTITION")) {
            ExpectKeyword("BY", 924, "missing BY keyword");
            do window->partitionBy.push_back(ParseExpr());
            while (AcceptSymbol(","));
        }
        if (IsKeyword("ORDER")) {
            Advance();
            ExpectKeyword("BY", 924, "missing BY keyword");
            window->orderBy = ParseOrderItems();
        }
        if (IsKeyword("ROWS") || IsKeyword("RANGE")) ThrowUnsupported("janela com ROWS/RANGE", PosOf(Peek()));
        ExpectSymbol(")");
        return window;
    }

    ExprPtr ParseCase() {
        auto node = std::make_unique<Case>(PosOf(Advance()));
        // Anything but WHEN right after CASE is the operand to compare with. At least one WHEN is
        // required in either form.
        if (!IsKeyword("WHEN")) node->operand = ParseExpr();
        if (!IsKeyword("WHEN")) Fail(905, "missing keyword WHEN");
        const bool searched = !node->operand;
        while (AcceptKeyword("WHEN")) {
            // Without an operand each WHEN must be a condition; with one, as in `CASE x WHEN 1
            // THEN ...`, it is a value and a bare literal is right.
            ExprPtr when = searched ? ParseCondition() : ParseExpr();
            ExpectKeyword("THEN", 905, "missing keyword THEN");
            node->whens.emplace_back(std::move(when), ParseExpr());
        }
        if (AcceptKeyword("ELSE")) node->elseExpr = ParseExpr();
        ExpectKeyword("END", 905, "missing keyword END");
        return node;
    }

    // TRIM([[LEADING|TRAILING|BOTH] [char] FROM] text)
    ExprPtr ParseTrim() {
        const SourcePos at = PosOf(Advance());
        Advance();  // (
        std::string mode = "BOTH";
        if (IsKeyword("LEADING") || IsKeyword("TRAILING") || IsKeyword("BOTH")) mode = Advance().value;
        ExprPtr first;
        // Whether this expression is the set to trim or the text itself is known only after it: if
        // FROM follows it was the set. FROM is reserved, so ParseExpr stops in front of it.
        if (!IsKeyword("FROM")) first = ParseExpr();
        ExprPtr source;
        ExprPtr set;
        if (AcceptKeyword("FROM")) {
            source = ParseExpr();
            set = std::move(first);
        } else {
            source = std::move(first);
        }
        ExpectSymbol(")");
        if (!source) Fail(936, "missing expression");
        auto call = std::make_unique<FunctionCall>(at, std::vector<Name>{Name{"TRIM", false}});
        call->args.push_back(std::move(source));
        // The syntax becomes an ordinary call with the text first. `TRIM(x)` has one argument,
        // `TRIM('0' FROM x)` becomes (x, '0', 'BOTH'), and `TRIM(LEADING FROM x)` becomes (x, ' ',
        // 'LEADING'), where the blank stands in for the set not written.
        if (set || mode != "BOTH") {
            call->args.push_back(set ? std::move(set) : std::make_unique<Literal>(at, Literal::Type::String, " "));
            call->args.push_back(std::make_unique<Literal>(at, Literal::Type::String, mode));
        }
        return call;
    }

    // ---- DML and others ----
    void ParseInsert(Statement& statement) {
        statement.kind = StatementKind::Insert;
        ExpectKeyword("INTO", 925, "missing INTO keyword");
        statement.table = TakeDottedName();
        // VALUES and SELECT are reserved, so neither can be mistaken for the alias.
        if (IsName()) statement.tableAlias = TakeName();
        if (AcceptSymbol("(")) {
            do {
                CheckColumnCount(statement.columns.size());
                // A qualified column is accepted, but only its last part is kept: `t.c` is stored
                // as c.
                statement.columns.push_back(TakeDottedName().back());
            } while (AcceptSymbol(","));
            ExpectSymbol(")");
        }
        if (AcceptKeyword("VALUES")) {
            ExpectSymbol("(");
            do {
                CheckColumnCount(statement.values.size());
                statement.values.push_back(ParseExpr());
            } while (AcceptSymbol(","));
            ExpectSymbol(")");
        } else if (IsKeyword("SELECT") || IsSymbol("(")) {
            statement.query = ParseQuery();
        } else {
            Fail(926, "missing VALUES keyword");
        }
        if (IsKeyword("RETURNING")) ThrowUnsupported("RETURNING", PosOf(Peek()));
    }

    void ParseUpdate(Statement& statement) {
        statement.kind = StatementKind::Update;
        statement.table = TakeDottedName();
        if (IsName()) statement.tableAlias = TakeName();
        ExpectKeyword("SET", 971, "missing SET keyword");
        do {
            if (IsSymbol("(")) ThrowUnsupported("atribuição de lista de colunas", PosOf(Peek()));
            // As in ParseInsert, a qualifier before the column is read and dropped.
            Name column = TakeDottedName().back();
            ExpectSymbol("=");
            statement.assignments.emplace_back(std::move(column), ParseExpr());
        } while (AcceptSymbol(","));
        if (AcceptKeyword("WHERE")) statement.where = ParseCondition();
        if (IsKeyword("RETURNING")) ThrowUnsupported("RETURNING", PosOf(Peek()));
    }

    void ParseDelete(Statement& statement) {
        statement.kind = StatementKind::Delete;
        // FROM is optional, so the result is ignored.
        AcceptKeyword("FROM");
        statement.table = TakeDottedName();
        if (IsName()) statement.tableAlias = TakeName();
        if (AcceptKeyword("WHERE")) statement.where = ParseCondition();
        if (IsKeyword("RETURNING")) ThrowUnsupported("RETURNING", PosOf(Peek()));
    }

    // BEGIN routine[(args)]; END;
    void ParseBlock(Statement& statement) {
        statement.kind = StatementKind::Call;
        // These words open blocks of other kinds. Bare IF and DECLARE are not in the reserved
        // list, so without this test they would be read as routine names.
        if (IsKeyword("NULL") || IsKeyword("DECLARE") || IsKeyword("IF") || IsKeyword("BEGIN"))
            ThrowUnsupported("bloco PL/SQL que não é uma única chamada de rotina", PosOf(Peek()));
        const SourcePos at = PosOf(Peek());
        std::vector<Name> name = TakeDottedName();
        auto call = std::make_unique<FunctionCall>(at, std::move(name));
        // Records whether parentheses were written, so `p;` and `p();` stay distinguishable even
        // though neither has arguments.
        call->parentheses = false;
        if (AcceptSymbol("(")) {
            call->parentheses = true;
            if (!IsSymbol(")")) {
                do {
                    if (IsSymbol("=>", 1)) ThrowUnsupported("argumento nomeado (=>)", PosOf(Peek()));
                    call->args.push_back(ParseExpr());
                } while (AcceptSymbol(","));
            }
            ExpectSymbol(")");
        }
        if (IsSymbol(":=")) ThrowUnsupported("atribuição em bloco PL/SQL", PosOf(Peek()));
        if (!AcceptSymbol(";")) Fail(6550, "PLS-00103: encountered a symbol when expecting ';'");
        if (!IsKeyword("END")) ThrowUnsupported("bloco PL/SQL com mais de um comando", PosOf(Peek()));
        Advance();
        // The name after END is skipped without being compared with the routine's.
        if (IsName() && !IsSymbol(";")) Advance();  // END name;
        AcceptSymbol(";");
        statement.call = std::move(call);
    }

    // SET ROLE role IDENTIFIED BY secret: the secret is the rest of the text.
    void ParseSetRole(Statement& statement) {
        statement.kind = StatementKind::SetRole;
        if (IsKeyword("ALL") || IsKeyword("NONE")) ThrowUnsupported("SET ROLE " + Peek().value, PosOf(Peek()));
        statement.role = TakeName().text;
        if (IsSymbol(",")) ThrowUnsupported("SET ROLE com mais de um papel", PosOf(Peek()));
        // A role without a password ends here, with no secret assigned.
        if (Peek().kind == TokenKind::End) return;
        ExpectKeyword("IDENTIFIED", 933, "SQL command not properly ended");
        ExpectKeyword("BY", 924, "missing BY keyword");
        if (Peek().kind == TokenKind::End) Fail(988, "missing or invalid password(s)");
        // A secret that is a single quoted token is taken from the token's value; when more
        // follows it, the raw text below is used.
        if (Peek().kind == TokenKind::QuotedIdentifier && Peek(1).kind == TokenKind::End) {
            statement.secret = Peek().value;
            return;
        }
        // Cuts from the original text at the first secret token's offset, so the exact characters
        // and inner blanks are kept, which the tokens would not give. Only the ends are trimmed.
        statement.secret = std::string(data::Trim(sql_.substr(Peek().offset)));
    }

    // One level deeper for as long as it lives.
    class Nesting {
    public:
        // If Deeper throws, depth_ is unchanged and the destructor does not run, so the counter
        // stays balanced.
        explicit Nesting(Parser& parser) : parser_(parser) { parser_.Deeper(1); }
        ~Nesting() { --parser_.depth_; }
        // A copy would lower the counter a second time when destroyed, hence no copying.
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Refused as the list reaches its 1001st column, before reading it.
    void CheckColumnCount(std::size_t columnsSoFar) const {
        if (columnsSoFar >= kMaxColumns)
            Fail(1792, "maximum number of columns in a table or view is " + std::to_string(kMaxColumns));
    }

    // Refused as an AND reaches more conditions than the limit, before it
    // reads the next one.
    void CheckAndTerms(std::size_t conditions) const {
        // The limit itself is allowed: 999 conditions pass and 1000 are refused.
        if (conditions > kMaxAndTerms)
            Fail(3095,
                 "expression level is too deep: mais de " + std::to_string(kMaxAndTerms) + " condições unidas por AND");
    }

    // `levels` more on top of the current depth, refused past the limit.
    void Deeper(int levels) {
        // Tests before adding, so a refusal leaves the counter as it was.
        if (depth_ + levels > kMaxDepth)
            Fail(3095, "expression level is too deep, maximum " + std::to_string(kMaxDepth));
        depth_ += levels;
    }
    // Checks a chain that will add `links` levels above the current depth.
    void CheckChain(int links) {
        // A chain is read in a loop, so it does not deepen the parser, but its tree leans left by
        // one level per link. The levels are added for the test and given back at once: at depth
        // 3, 197 links reach 200 and pass, while 198 are refused.
        Deeper(links);
        depth_ -= links;
    }

    // A view, not a copy: the caller's text must outlive the parser, since ParseSetRole reads from
    // it again.
    std::string_view sql_;
    std::vector<Token> tokens_;
    std::map<std::size_t, std::string> hints_;  // by the index of their SELECT token
    // Index of the next unread token.
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::unique_ptr<Statement> ParseStatement(std::string_view sql) {
    try {
        return Parser(sql).Run();
    } catch (const data::EngineError&) {
        // An EngineError leaves with the code and position it already has. A DataError that is not
        // one is reported as ORA-00911 with its own message appended.
        throw;
    } catch (const data::DataError& e) {
        ThrowOracle(911, std::string("invalid character: ") + e.what());
    }
}

}  // namespace engine
