/*
 * Chooses the statement form from the leading keyword, fills one Statement and returns it to the
 * caller. The INSERT, UPDATE, DELETE and SET ROLE forms are read here, with conditions and values
 * left to the expression methods that share the same token cursor. ParseStatement is the entry
 * point and turns lexical errors into Oracle ones.
 */
#include "Parser.h"

#include "OracleError.h"
#include "StatementParser.h"
#include "TextUtil.h"

namespace engine {

using data::TokenKind;

std::unique_ptr<Statement> StatementParser::Run() {
    auto statement = std::make_unique<Statement>();
    statement->pos = PosOf(Peek());
    // A query may itself open with a parenthesis, so that symbol also leads to ParseQuery.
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
        ParsePlsqlCall(*statement);
    } else if (IsKeyword("SET") && IsKeyword("ROLE", 1)) {
        Advance(), Advance();
        ParseSetRole(*statement);
        // Returns before ExpectEnd because ParseSetRole reads the secret from the raw text without
        // advancing past its tokens.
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

void StatementParser::ParseInsert(Statement& statement) {
    statement.kind = StatementKind::Insert;
    ExpectKeyword("INTO", 925, "missing INTO keyword");
    statement.table = TakeDottedName();
    // If IsName accepted VALUES or SELECT, the clause word would be taken as the alias.
    if (IsName()) statement.tableAlias = TakeName();
    if (AcceptSymbol("(")) {
        do {
            // The number of columns so far is checked before each one is added. Only the last part
            // of a dotted name is kept, so t.a is stored as a; without a list `columns` stays
            // empty.
            CheckColumnCount(statement.columns.size());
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

void StatementParser::ParseUpdate(Statement& statement) {
    statement.kind = StatementKind::Update;
    statement.table = TakeDottedName();
    if (IsName()) statement.tableAlias = TakeName();
    ExpectKeyword("SET", 971, "missing SET keyword");
    do {
        if (IsSymbol("(")) ThrowUnsupported("atribuição de lista de colunas", PosOf(Peek()));
        Name column = TakeDottedName().back();
        ExpectSymbol("=");
        statement.assignments.emplace_back(std::move(column), ParseExpr());
    } while (AcceptSymbol(","));
    // Without a WHERE the pointer stays null, which is how an unconditional UPDATE or DELETE is
    // represented.
    if (AcceptKeyword("WHERE")) statement.where = ParseCondition();
    if (IsKeyword("RETURNING")) ThrowUnsupported("RETURNING", PosOf(Peek()));
}

void StatementParser::ParseDelete(Statement& statement) {
    statement.kind = StatementKind::Delete;
    AcceptKeyword("FROM");
    statement.table = TakeDottedName();
    if (IsName()) statement.tableAlias = TakeName();
    if (AcceptKeyword("WHERE")) statement.where = ParseCondition();
    if (IsKeyword("RETURNING")) ThrowUnsupported("RETURNING", PosOf(Peek()));
}

// SET ROLE role IDENTIFIED BY secret: the secret is the rest of the text.
void StatementParser::ParseSetRole(Statement& statement) {
    statement.kind = StatementKind::SetRole;
    if (IsKeyword("ALL") || IsKeyword("NONE")) ThrowUnsupported("SET ROLE " + Peek().value, PosOf(Peek()));
    statement.role = TakeName().text;
    if (IsSymbol(",")) ThrowUnsupported("SET ROLE com mais de um papel", PosOf(Peek()));
    // A role without IDENTIFIED BY is complete here and leaves `secret` empty.
    if (Peek().kind == TokenKind::End) return;
    ExpectKeyword("IDENTIFIED", 933, "SQL command not properly ended");
    ExpectKeyword("BY", 924, "missing BY keyword");
    if (Peek().kind == TokenKind::End) Fail(988, "missing or invalid password(s)");
    // A quoted secret standing alone is taken without its quotes. In other cases the raw text from
    // this token on is used, so spacing and spelling survive, with only the ends trimmed.
    if (Peek().kind == TokenKind::QuotedIdentifier && Peek(1).kind == TokenKind::End) {
        statement.secret = Peek().value;
        return;
    }
    statement.secret = std::string(data::Trim(Text().substr(Peek().offset)));
}

std::unique_ptr<Statement> ParseStatement(std::string_view sql) {
    try {
        // The parser is constructed inside the try, so errors raised while it takes in the text
        // are covered too. An EngineError passes through unchanged; its handler stands first so
        // that the DataError one cannot turn it into ORA-00911.
        return StatementParser(sql).Run();
    } catch (const data::EngineError&) {
        throw;
    } catch (const data::DataError& e) {
        ThrowOracle(911, std::string("invalid character: ") + e.what());
    }
}

}  // namespace engine
