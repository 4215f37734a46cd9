#include "OracleError.h"
#include "StatementParser.h"

namespace engine {

// BEGIN routine[(args)]; END; — the one PL/SQL block the engine runs: a
// single call of a routine of the registry.
void StatementParser::ParsePlsqlCall(Statement& statement) {
    statement.kind = StatementKind::Call;
    if (IsKeyword("NULL") || IsKeyword("DECLARE") || IsKeyword("IF") || IsKeyword("BEGIN"))
        ThrowUnsupported("bloco PL/SQL que não é uma única chamada de rotina", PosOf(Peek()));
    const SourcePos at = PosOf(Peek());
    std::vector<Name> name = TakeDottedName();
    auto call = std::make_unique<FunctionCall>(at, std::move(name));
    call->parentheses = false;
    if (AcceptSymbol("(")) {
        call->parentheses = true;
        if (!IsSymbol(")")) ParseArguments(*call);
        ExpectSymbol(")");
    }
    if (IsSymbol(":=")) ThrowUnsupported("atribuição em bloco PL/SQL", PosOf(Peek()));
    if (!AcceptSymbol(";")) Fail(6550, "PLS-00103: encountered a symbol when expecting ';'");
    if (!IsKeyword("END")) ThrowUnsupported("bloco PL/SQL com mais de um comando", PosOf(Peek()));
    Advance();
    if (IsName() && !IsSymbol(";")) Advance();  // END name;
    AcceptSymbol(";");
    statement.call = std::move(call);
}

}  // namespace engine
