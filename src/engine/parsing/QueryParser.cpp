/*
 * Builds a Query tree from the tokens by recursive descent: a first block, the further blocks with
 * their set operators, then an optional ORDER BY. Parenthesized members and sub-queries in FROM
 * come back into ParseQuery, which is where their depth is counted. The routines share the
 * cursor's position: each takes only the tokens it understands and stops at the first other one,
 * and its caller decides whether that token may stand there.
 */
#include "OracleError.h"
#include "StatementParser.h"
#include "TextUtil.h"

namespace engine {

using data::Token;
using data::TokenKind;

QueryPtr StatementParser::ParseQuery() {
    // Holds one nesting level until the function is left, by return or by exception, so a long run
    // of opening parentheses is refused at the limit instead of recursing on.
    const Nesting nesting(*this);
    auto query = std::make_unique<Query>();
    query->pos = PosOf(Peek());
    query->first = ParseQueryTerm();
    // Members are kept flat in the order written, with no precedence among the operators: A UNION
    // B MINUS C gives first = A and rest = (Union, B), (Minus, C).
    while (true) {
        SetOperator op;
        // UNION ALL has to be tried before UNION: the plain test would take the one word and leave
        // ALL where the next member's SELECT is expected.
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
        query->rest.emplace_back(op, ParseQueryTerm());
    }
    // Read once all members are in, so the ORDER BY belongs to the whole query and not to its last
    // block.
    if (IsKeyword("ORDER") && IsKeyword("BY", 1)) {
        Advance(), Advance();
        query->orderBy = ParseOrderItems();
    }
    if (IsKeyword("FOR") && IsKeyword("UPDATE", 1)) ThrowUnsupported("FOR UPDATE", PosOf(Peek()));
    return query;
}

std::unique_ptr<QueryBlock> StatementParser::ParseQueryTerm() {
    if (IsSymbol("(")) {
        const SourcePos at = PosOf(Advance());
        auto inner = ParseQuery();
        ExpectSymbol(")");
        // Only the inner first block is handed on, so operators or an ordering inside the
        // parentheses would be lost without this refusal. Doubled parentheses around a single
        // block simply collapse.
        if (!inner->rest.empty() || !inner->orderBy.empty())
            ThrowUnsupported("consulta composta ou ordenada entre parênteses como membro de UNION", at);
        return std::move(inner->first);
    }
    return ParseSelectBlock();
}

// SELECT ... FROM ... [WHERE] [GROUP BY] [HAVING]: one member of a query.
std::unique_ptr<QueryBlock> StatementParser::ParseSelectBlock() {
    auto block = std::make_unique<QueryBlock>();
    block->pos = PosOf(Peek());
    // Must come before SELECT is taken, since hints are looked up by the index of the SELECT token
    // at the cursor.
    block->ordered = OrderedHint();
    ExpectKeyword("SELECT", 928, "missing SELECT keyword");
    if (AcceptKeyword("DISTINCT") || AcceptKeyword("UNIQUE"))
        block->distinct = true;
    else
        AcceptKeyword("ALL");
    do {
        // Tested before the item is read: with 1000 items stored, the error points at the first
        // token of the 1001st.
        CheckColumnCount(block->items.size());
        block->items.push_back(ParseSelectItem());
    } while (AcceptSymbol(","));
    ExpectKeyword("FROM", 923, "FROM keyword not found where expected");
    do block->from.push_back(ParseFromItem());
    while (AcceptSymbol(","));
    if (AcceptKeyword("WHERE")) block->where = ParseCondition();
    if (IsKeyword("CONNECT") || IsKeyword("START"))
        ThrowUnsupported("consulta hierárquica (CONNECT BY)", PosOf(Peek()));
    if (IsKeyword("GROUP") && IsKeyword("BY", 1)) {
        Advance(), Advance();
        do block->groupBy.push_back(ParseExpr());
        while (AcceptSymbol(","));
    }
    if (AcceptKeyword("HAVING")) block->having = ParseCondition();
    return block;
}

SelectItem StatementParser::ParseSelectItem() {
    SelectItem item;
    item.pos = PosOf(Peek());
    if (ParseStarItem(item)) return item;
    // The expression covers the tokens from start up to, but not including, end. The end is noted
    // before the alias is taken, so the alias never gets into a heading built from the text.
    const std::size_t start = Position();
    item.expr = ParseExpr();
    const std::size_t end = Position();
    item.alias = TakeOptionalAlias(true);
    item.heading = HeadingOf(item, start, end);
    return item;
}

// *, or qualifier.* with one or two name parts.
bool StatementParser::ParseStarItem(SelectItem& item) {
    if (AcceptSymbol("*")) {
        item.star = true;
        return true;
    }
    // Names sit at even offsets and dots at odd ones, so the star is at parts * 2: in S.T.* it is
    // token 4. Nothing is taken until the whole pattern matches, so on false the cursor still
    // stands where ParseExpr must start.
    for (std::size_t parts = 1; parts <= 2; ++parts) {
        bool match = true;
        for (std::size_t i = 0; i < parts && match; ++i)
            match = (Peek(i * 2).kind == TokenKind::Identifier || Peek(i * 2).kind == TokenKind::QuotedIdentifier) &&
                    IsSymbol(".", i * 2 + 1);
        if (match && IsSymbol("*", parts * 2)) {
            for (std::size_t i = 0; i < parts; ++i) {
                const Token& t = Advance();
                item.starQualifier.push_back(Name{t.value, t.kind == TokenKind::QuotedIdentifier});
                Advance();
            }
            Advance();
            item.star = true;
            return true;
        }
    }
    return false;
}

// The name Oracle gives a result column: the alias, a column's own name,
// else the expression's text upper-cased without blanks.
std::string StatementParser::HeadingOf(const SelectItem& item, std::size_t start, std::size_t end) const {
    if (item.alias) return item.alias->text;
    if (item.expr->Is<ColumnRef>()) return item.expr->As<ColumnRef>().parts.back().text;
    std::string heading;
    for (std::size_t i = start; i < end; ++i) {
        const Token& t = TokenAt(i);
        // Joining the tokens drops the blanks between them: sum(a) + 1 becomes SUM(A)+1. Quoted
        // names keep their case.
        heading += t.kind == TokenKind::QuotedIdentifier ? t.text : data::UpperAscii(t.text);
    }
    std::erase(heading, '\0');  // a name holds no NUL byte (a literal's may)
    return heading;
}

FromItem StatementParser::ParseFromItem() {
    FromItem item;
    item.pos = PosOf(Peek());
    if (AcceptSymbol("(")) {
        // Checked here so that FROM (EMP) reports an invalid table name, not the missing SELECT
        // that ParseQuery would raise.
        if (!IsKeyword("SELECT") && !IsSymbol("(")) Fail(903, "invalid table name");
        item.subquery = ParseQuery();
        ExpectSymbol(")");
    } else {
        item.table = TakeDottedName();
        if (IsSymbol("@")) ThrowUnsupported("database link (@)", PosOf(Peek()));
    }
    item.alias = TakeOptionalAlias(false);
    // These words are reserved, so the alias step has not swallowed them and they can still be
    // recognized here.
    for (const char* join : {"JOIN", "LEFT", "RIGHT", "FULL", "INNER", "CROSS", "NATURAL"})
        if (IsKeyword(join)) ThrowUnsupported("junção ANSI (" + std::string(join) + ")", PosOf(Peek()));
    return item;
}

std::vector<OrderItem> StatementParser::ParseOrderItems() {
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

}  // namespace engine
