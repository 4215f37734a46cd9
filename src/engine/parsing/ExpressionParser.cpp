/*
 * Recursive-descent parsing of expressions, with one method per precedence level: OR, AND, NOT,
 * comparison, additive, multiplicative, sign, primary. Each level reads its operands from the next
 * tighter one, moves the shared token cursor forward and returns a tree its caller owns.
 * Parentheses, arguments and CASE parts lead back to the top through ParseExpr, where a Nesting
 * object accompanies each descent. Values and conditions share the same grammar, so the places
 * that need a condition check the finished tree with ExpectCondition.
 */
#include <set>

#include "Decimal.h"
#include "OracleError.h"
#include "StatementParser.h"

namespace engine {

using data::Token;
using data::TokenKind;

namespace {

// A run of one associative operator (AND, OR, ||) as a balanced tree, so that
// a chain of any length stays shallow for everything that walks it.
ExprPtr Balanced(const std::string& op, std::vector<ExprPtr>& terms, const std::vector<SourcePos>& at,
                 std::size_t begin, std::size_t end) {
    // The range [begin, end) must not be empty. A single term comes back as it is, which is how an
    // expression without the operator passes through ParseOr and ParseAnd without a new node.
    if (end - begin == 1) return std::move(terms[begin]);
    const std::size_t middle = begin + (end - begin) / 2;
    ExprPtr left = Balanced(op, terms, at, begin, middle);
    ExprPtr right = Balanced(op, terms, at, middle, end);
    // at[i] is the operator between terms[i] and terms[i + 1], so the one joining the halves is
    // at[middle - 1]. Five terms a to e split at 2 into (a b) and (c (d e)), and the root takes
    // at[1]; the written order is kept.
    return std::make_unique<Binary>(at[middle - 1], op, std::move(left), std::move(right));
}

// The conditions an AND joins, through the ANDs in parentheses among them
// (a balanced tree, so the recursion stays shallow).
std::size_t AndTerms(const Expr& e) {
    // Anything but an AND counts as one, an OR included: (a = 1 AND b = 2) gives 2, while (a = 1
    // OR b = 2) gives 1.
    if (!e.Is<Binary>() || e.As<Binary>().op != "AND") return 1;
    return AndTerms(*e.As<Binary>().left) + AndTerms(*e.As<Binary>().right);
}

bool IsComparisonOperator(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// A comparison, a test (IN, BETWEEN, LIKE, IS NULL, EXISTS) or conditions
// joined by AND, OR, NOT (whose terms were checked where they were joined).
bool IsCondition(const Expr& e) {
    switch (e.kind) {
        case NodeKind::Binary: {
            const std::string& op = e.As<Binary>().op;
            return IsComparisonOperator(op) || op == "AND" || op == "OR";
        }
        case NodeKind::Unary: return e.As<Unary>().op == "NOT";
        case NodeKind::Between:
        case NodeKind::InList:
        case NodeKind::InQuery:
        case NodeKind::Like:
        case NodeKind::IsNull:
        case NodeKind::Exists: return true;
        default: return false;
    }
}

// Oracle refuses a literal past NUMBER's range where it is written.
ExprPtr NumberLiteral(const Token& t) {
    try {
        // Called only for the error it may throw; the result is dropped and the literal keeps the
        // token's text, so no digits change here.
        Decimal::FromText(t.value);
    } catch (const data::EngineError&) {
        ThrowOracle(1426, "numeric overflow: " + t.text, PosOf(t));
    }
    return std::make_unique<Literal>(PosOf(t), Literal::Type::Number, t.value);
}

}  // namespace

ExprPtr StatementParser::ParseExpr() {
    // Lives until ParseOr returns, so it spans everything nested inside this expression.
    const Nesting nesting(*this);
    return ParseOr();
}

// A condition where Oracle wants one (WHERE, HAVING, CASE WHEN): a bare
// value, such as a statement cut short after a column, is ORA-00920.
ExprPtr StatementParser::ParseCondition() {
    ExprPtr condition = ParseExpr();
    ExpectCondition(*condition);
    return condition;
}

// Refuses `e` where the token at hand should have been a relational operator.
void StatementParser::ExpectCondition(const Expr& e) const {
    if (!IsCondition(e)) Fail(920, "invalid relational operator");
}

ExprPtr StatementParser::ParseOr() {
    std::vector<ExprPtr> terms;
    std::vector<SourcePos> at;
    terms.push_back(ParseAnd());
    while (IsKeyword("OR")) {
        // The left term is checked while OR is still the token at hand, so the error falls on the
        // operator that follows a bare value.
        ExpectCondition(*terms.back());
        at.push_back(PosOf(Advance()));
        terms.push_back(ParseAnd());
    }
    // The loop checks a term only when another OR follows, so the last one is checked here. A lone
    // term is let through unchecked, because it may be a plain value such as a select item.
    if (terms.size() > 1) ExpectCondition(*terms.back());
    return Balanced("OR", terms, at, 0, terms.size());
}

ExprPtr StatementParser::ParseAnd() {
    std::vector<ExprPtr> terms;
    std::vector<SourcePos> at;
    terms.push_back(ParseNot());
    // A parenthesised group leaves no node of its own, so the first term may already be an AND
    // tree; counting its terms stops parentheses from hiding conditions from the limit.
    std::size_t conditions = AndTerms(*terms.back());
    while (IsKeyword("AND")) {
        ExpectCondition(*terms.back());
        // The next term adds at least one condition, so the limit is tested before AND is
        // consumed. The check after the term uses its real count, which is higher for a
        // parenthesised AND group.
        CheckAndTerms(conditions + 1);
        at.push_back(PosOf(Advance()));
        terms.push_back(ParseNot());
        conditions += AndTerms(*terms.back());
        CheckAndTerms(conditions);
    }
    if (terms.size() > 1) ExpectCondition(*terms.back());
    return Balanced("AND", terms, at, 0, terms.size());
}

// NOT binds more loosely than a comparison and more tightly than AND: NOT a = 1 AND b = 2 reads as
// (NOT (a = 1)) AND b = 2. Repeated NOTs recurse, hence the Nesting object at each one.
ExprPtr StatementParser::ParseNot() {
    if (IsKeyword("NOT")) {
        const SourcePos at = PosOf(Advance());
        const Nesting nesting(*this);
        ExprPtr operand = ParseNot();
        ExpectCondition(*operand);
        return std::make_unique<Unary>(at, "NOT", std::move(operand));
    }
    return ParseComparison();
}

// Reads one additive operand and at most one comparison or test after it. There is no loop, so in
// a = b = c the second = is left unread for the caller. With no operator present the operand is
// returned alone, which lets plain values pass through this level.
ExprPtr StatementParser::ParseComparison() {
    ExprPtr left = ParseAdditive();
    const Token& t = Peek();
    const SourcePos at = PosOf(t);
    if (t.kind == TokenKind::Symbol) {
        static const std::set<std::string> ops = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
        if (ops.count(t.value)) {
            // The spellings != and ^= are folded into <>, the only inequality that
            // IsComparisonOperator knows.
            std::string op = t.value == "!=" || t.value == "^=" ? "<>" : t.value;
            Advance();
            if (IsKeyword("ANY") || IsKeyword("SOME") || IsKeyword("ALL"))
                ThrowUnsupported("comparação com ANY/SOME/ALL", PosOf(Peek()));
            return std::make_unique<Binary>(at, op, std::move(left), ParseAdditive());
        }
        return left;
    }
    if (AcceptKeyword("IS")) {
        const bool negated = AcceptKeyword("NOT");
        ExpectKeyword("NULL", 908, "missing NULL keyword");
        return std::make_unique<IsNull>(at, std::move(left), negated);
    }
    bool negated = false;
    // NOT is consumed only when the word after it is IN, BETWEEN or LIKE; otherwise it stays for
    // the caller.
    if (IsKeyword("NOT") && (IsKeyword("IN", 1) || IsKeyword("BETWEEN", 1) || IsKeyword("LIKE", 1))) {
        Advance();
        negated = true;
    }
    if (AcceptKeyword("IN")) return ParseIn(std::move(left), at, negated);
    if (AcceptKeyword("BETWEEN")) {
        // The bounds are read at the additive level so that AND is not taken as a logical
        // operator. In x BETWEEN 1 AND 5 AND y = 2 the bounds are 1 and 5, and the second AND goes
        // back to ParseAnd.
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

// left [NOT] IN (query) or (list), IN taken already.
ExprPtr StatementParser::ParseIn(ExprPtr left, SourcePos at, bool negated) {
    ExpectSymbol("(");
    // Only a SELECT directly after the parenthesis makes an InQuery. IN ((SELECT ...)) becomes an
    // InList whose single item is a SubQuery.
    if (IsKeyword("SELECT")) {
        auto query = ParseQuery();
        ExpectSymbol(")");
        return std::make_unique<InQuery>(at, std::move(left), std::move(query), negated);
    }
    auto in = std::make_unique<InList>(at, std::move(left), negated);
    // At least one item is required: for an empty list ParsePrimary meets the closing parenthesis
    // and raises ORA-00936.
    do in->items.push_back(ParseAdditive());
    while (AcceptSymbol(","));
    ExpectSymbol(")");
    return in;
}

// + - || from left to right; each run of || becomes one balanced
// concatenation, the others a chain that counts toward the depth limit.
ExprPtr StatementParser::ParseAdditive() {
    std::vector<ExprPtr> operands;
    // These point at the parser's tokens while more operands are read, so the token storage must
    // not move during a parse. ops[i] stands between operands[i] and operands[i + 1].
    std::vector<const Token*> ops;
    operands.push_back(ParseMultiplicative());
    int links = 0;
    while (IsSymbol("+") || IsSymbol("-") || IsSymbol("||")) {
        ops.push_back(&Advance());
        if (ops.back()->value != "||") CheckChain(++links);
        operands.push_back(ParseMultiplicative());
    }
    ExprPtr left = std::move(operands[0]);
    // For a + b || c || d - e, the + first makes (a + b). The run then takes that result with c
    // and d and becomes (a + b) || (c || d), and the - finally subtracts e from it. The inner loop
    // advances the same `i`, so this loop has no step of its own.
    for (std::size_t i = 0; i < ops.size();) {
        if (ops[i]->value != "||") {
            left = std::make_unique<Binary>(PosOf(*ops[i]), ops[i]->value, std::move(left), std::move(operands[i + 1]));
            ++i;
            continue;
        }
        std::vector<ExprPtr> run;
        std::vector<SourcePos> at;
        run.push_back(std::move(left));
        for (; i < ops.size() && ops[i]->value == "||"; ++i) {
            at.push_back(PosOf(*ops[i]));
            run.push_back(std::move(operands[i + 1]));
        }
        left = Balanced("||", run, at, 0, run.size());
    }
    return left;
}

ExprPtr StatementParser::ParseMultiplicative() {
    ExprPtr left = ParseUnary();
    int links = 0;
    while (IsSymbol("*") || IsSymbol("/")) {
        const Token& t = Advance();
        // Each operator puts the tree so far under a new left child, so 8 / 4 / 2 is (8 / 4) / 2
        // and the depth grows by one per operator.
        CheckChain(++links);
        // std::move(left) is only a cast here; make_unique takes references, so `left` is emptied
        // after ParseUnary has returned, whichever argument is evaluated first.
        left = std::make_unique<Binary>(PosOf(t), t.value, std::move(left), ParseUnary());
    }
    return left;
}

// A sign binds more tightly than * and /, so -a * b is (-a) * b. It becomes a Unary node even
// before a number: -5 is a minus over the literal 5.
ExprPtr StatementParser::ParseUnary() {
    if (IsSymbol("-") || IsSymbol("+")) {
        const Token& t = Advance();
        const Nesting nesting(*this);
        return std::make_unique<Unary>(PosOf(t), t.value, ParseUnary());
    }
    return ParsePrimary();
}

ExprPtr StatementParser::ParsePrimary() {
    const Token& t = Peek();
    const SourcePos at = PosOf(t);
    switch (t.kind) {
        case TokenKind::Number: Advance(); return NumberLiteral(t);
        case TokenKind::String: Advance(); return std::make_unique<Literal>(at, Literal::Type::String, t.value);
        case TokenKind::Parameter: Advance(); return std::make_unique<Parameter>(at, t.value);
        case TokenKind::Symbol:
            if (t.value == "(") return ParseParenthesized();
            // Fail must not return, or control would fall into the quoted-name case below.
            Fail(936, "missing expression");
        case TokenKind::QuotedIdentifier: return ParseNameExpr();
        case TokenKind::Identifier: return ParseWord();
        default: Fail(936, "missing expression");
    }
}

// (query) or (expression).
ExprPtr StatementParser::ParseParenthesized() {
    const SourcePos at = PosOf(Advance());
    if (IsKeyword("SELECT")) {
        auto query = ParseQuery();
        ExpectSymbol(")");
        return std::make_unique<SubQuery>(at, std::move(query));
    }
    // The inner tree is returned without a node for the parentheses; its shape alone keeps the
    // grouping.
    ExprPtr inner = ParseExpr();
    if (IsSymbol(",")) ThrowUnsupported("lista de expressões entre parênteses", PosOf(Peek()));
    ExpectSymbol(")");
    return inner;
}

// An expression that opens with a word: NULL, CASE, EXISTS, a DATE literal,
// TRIM, or a name.
ExprPtr StatementParser::ParseWord() {
    const Token& t = Peek();
    const SourcePos at = PosOf(t);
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
    // DATE opens a literal only when a string follows; otherwise the word goes on to the tests
    // below. The string is stored as quoted, with no conversion to a day number in this method.
    if (t.value == "DATE" && Peek(1).kind == TokenKind::String) {
        Advance();
        const Token& text = Advance();
        return std::make_unique<Literal>(at, Literal::Type::Date, text.value);
    }
    if ((t.value == "TIMESTAMP" || t.value == "INTERVAL") && Peek(1).kind == TokenKind::String)
        ThrowUnsupported("literal " + t.value, at);
    if (t.value == "PRIOR" || t.value == "LEVEL" || t.value == "CONNECT_BY_ROOT") ThrowUnsupported(t.value, at);
    if (t.value == "TRIM" && IsSymbol("(", 1)) return ParseTrim();
    if (t.value == "CAST" && IsSymbol("(", 1)) ThrowUnsupported("CAST", at);
    // Comes after the special words above, so that those which open an expression are handled
    // first. Any other reserved word means that the expression before it is missing.
    if (IsReservedWord(t.value)) Fail(936, "missing expression");
    return ParseNameExpr();
}

// column, alias.column, schema.package.routine[(args)], function(args) [OVER (...)]
ExprPtr StatementParser::ParseNameExpr() {
    const SourcePos at = PosOf(Peek());
    std::vector<Name> parts = TakeDottedName();
    // The three tokens are looked at before the parenthesis is taken as an argument list;
    // otherwise the + would be read as a sign with no operand.
    if (IsSymbol("(") && IsSymbol("+", 1) && IsSymbol(")", 2)) {
        Advance(), Advance(), Advance();
        auto column = std::make_unique<ColumnRef>(at, std::move(parts));
        column->outerJoinMark = true;
        return column;
    }
    // Nothing here tells a column from a routine written without parentheses, so both become a
    // ColumnRef.
    if (!IsSymbol("(")) return std::make_unique<ColumnRef>(at, std::move(parts));
    Advance();
    auto call = std::make_unique<FunctionCall>(at, std::move(parts));
    if (AcceptSymbol("*")) {
        call->starArg = true;
    } else if (!IsSymbol(")")) {
        // DISTINCT and UNIQUE set the same flag, while ALL is consumed and leaves no trace. After
        // any of them ParseArguments still needs an argument.
        if (AcceptKeyword("DISTINCT") || AcceptKeyword("UNIQUE"))
            call->distinct = true;
        else
            AcceptKeyword("ALL");
        ParseArguments(*call);
    }
    ExpectSymbol(")");
    if (IsKeyword("WITHIN") || IsKeyword("KEEP")) ThrowUnsupported(Peek().value, PosOf(Peek()));
    if (AcceptKeyword("OVER")) call->over = ParseWindow();
    return call;
}

// Appends at least one argument, so callers test for the closing parenthesis first. The
// parentheses themselves are left to the caller.
void StatementParser::ParseArguments(FunctionCall& call) {
    do {
        if (IsSymbol("=>", 1)) ThrowUnsupported("argumento nomeado (=>)", PosOf(Peek()));
        call.args.push_back(ParseExpr());
    } while (AcceptSymbol(","));
}

// Both parts are optional but PARTITION BY must come first. OVER () yields an empty WindowSpec, so
// a non-null `over` is what marks a windowed call.
std::unique_ptr<WindowSpec> StatementParser::ParseWindow() {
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

ExprPtr StatementParser::ParseCase() {
    auto node = std::make_unique<Case>(PosOf(Advance()));
    if (!IsKeyword("WHEN")) node->operand = ParseExpr();
    if (!IsKeyword("WHEN")) Fail(905, "missing keyword WHEN");
    // With no operand each WHEN must be a condition; with one, WHEN holds a value to compare. CASE
    // x WHEN 1 THEN 'a' END gives operand x, one pair (1, 'a') and a null elseExpr.
    const bool searched = !node->operand;
    while (AcceptKeyword("WHEN")) {
        ExprPtr when = searched ? ParseCondition() : ParseExpr();
        ExpectKeyword("THEN", 905, "missing keyword THEN");
        node->whens.emplace_back(std::move(when), ParseExpr());
    }
    if (AcceptKeyword("ELSE")) node->elseExpr = ParseExpr();
    ExpectKeyword("END", 905, "missing keyword END");
    return node;
}

// TRIM([[LEADING|TRAILING|BOTH] [char] FROM] text)
ExprPtr StatementParser::ParseTrim() {
    const SourcePos at = PosOf(Advance());
    Advance();  // (
    std::string mode = "BOTH";
    if (IsKeyword("LEADING") || IsKeyword("TRAILING") || IsKeyword("BOTH")) mode = Advance().value;
    ExprPtr first;
    // FROM directly after the mode means that no trim character was written. Otherwise this
    // expression is either the character or the text, and only a following FROM tells which.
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
    // The arguments end up as text, character, mode. TRIM(x) keeps just [x], TRIM(LEADING FROM x)
    // becomes [x, ' ', 'LEADING'] and TRIM('0' FROM x) becomes [x, '0', 'BOTH'].
    if (set || mode != "BOTH") {
        call->args.push_back(set ? std::move(set) : std::make_unique<Literal>(at, Literal::Type::String, " "));
        call->args.push_back(std::make_unique<Literal>(at, Literal::Type::String, mode));
    }
    return call;
}

}  // namespace engine
