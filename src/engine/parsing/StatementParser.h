#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "TokenCursor.h"

namespace engine {

// The recursive-descent parser behind ParseStatement, one file per part of
// the language: the statements (Parser.cpp), queries (QueryParser.cpp),
// expressions (ExpressionParser.cpp) and PL/SQL blocks (BlockParser.cpp).
class StatementParser : private TokenCursor {
public:
    explicit StatementParser(std::string_view sql) : TokenCursor(sql) {}

    std::unique_ptr<Statement> Run();

private:
    // ---- statements ----
    void ParseInsert(Statement& statement);
    void ParseUpdate(Statement& statement);
    void ParseDelete(Statement& statement);
    void ParseSetRole(Statement& statement);

    // ---- queries ----
    QueryPtr ParseQuery();
    std::unique_ptr<QueryBlock> ParseQueryTerm();
    std::unique_ptr<QueryBlock> ParseSelectBlock();
    SelectItem ParseSelectItem();
    bool ParseStarItem(SelectItem& item);
    std::string HeadingOf(const SelectItem& item, std::size_t start, std::size_t end) const;
    FromItem ParseFromItem();
    std::vector<OrderItem> ParseOrderItems();

    // ---- expressions ----
    ExprPtr ParseExpr();
    ExprPtr ParseCondition();
    void ExpectCondition(const Expr& e) const;
    ExprPtr ParseOr();
    ExprPtr ParseAnd();
    ExprPtr ParseNot();
    ExprPtr ParseComparison();
    ExprPtr ParseIn(ExprPtr left, SourcePos at, bool negated);
    ExprPtr ParseAdditive();
    ExprPtr ParseMultiplicative();
    ExprPtr ParseUnary();
    ExprPtr ParsePrimary();
    ExprPtr ParseParenthesized();
    ExprPtr ParseWord();
    ExprPtr ParseNameExpr();
    // (args) of a call, the "(" taken already: arguments up to ")".
    void ParseArguments(FunctionCall& call);
    std::unique_ptr<WindowSpec> ParseWindow();
    ExprPtr ParseCase();
    ExprPtr ParseTrim();

    // ---- PL/SQL ----
    void ParsePlsqlCall(Statement& statement);
};

}  // namespace engine
