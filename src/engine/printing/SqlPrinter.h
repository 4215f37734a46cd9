#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "Dialect.h"
#include "FunctionTable.h"
#include "Translation.h"

namespace engine {

// Prints a statement the passes have made ready in a target's dialect, into
// `translation` (sql, clockParameter, clientCalls): names as the target holds
// Oracle's, Oracle's operators and functions as the target's column of the
// function table says, DECODE and NVL2 as CASE, DUAL as a one-row view,
// Oracle's NULL ordering made explicit. It prints what it finds and rewrites
// nothing.
void Print(const Statement& statement, const Dialect& dialect, Translation& translation);

// The function table's row of a bound call: by its Oracle name, else by the
// target the resolver or a pass gave it; null for a routine or a call that
// no row binds.
const FunctionDefinition* DefinitionOf(const FunctionCall& call);

// The parameters a target's printing adds after the statement's own (the
// clock, the results of routines the engine calls), numbered across one
// statement.
struct AddedParameters {
    int last = 0;   // the number of the last parameter so far
    int clock = 0;  // 0: SYSDATE not printed as a parameter
};

// The one walk over a statement's tree; its dialect says how each piece is
// written on the target. The public functions past Statement are those the
// dialects' overrides print with.
class SqlPrinter {
public:
    // `renumbered`: the statement's parameters are printed numbered from 1
    // in the order met, and the statement's number of each recorded there.
    SqlPrinter(const Dialect& dialect, Translation& translation, AddedParameters& added,
               const std::set<int>& nullTestedParameters, std::vector<int>* renumbered = nullptr);

    void Statement(const engine::Statement& s);
    std::string Take() { return std::move(out_); }

    const Dialect& dialect() const { return dialect_; }
    Translation& translation() { return translation_; }
    void Write(std::string_view text) { out_ += text; }
    void Expr(const engine::Expr& e);
    void List(const std::vector<ExprPtr>& items);
    // `function` called with `args`, its arguments as the dialect wants them.
    void Call(const FunctionDefinition& function, const std::vector<const engine::Expr*>& args);
    // `call` as the function table's row says: name, arguments, DISTINCT, *, OVER.
    void TableCall(const FunctionCall& call, const FunctionDefinition& function);
    // The marker of parameter `index` of the statement.
    std::string Marker(int index);
    // A new parameter after the statement's own, and the one of the clock.
    int AddParameter() { return ++added_.last; }
    int ClockParameter();
    // A printer of another statement (the arguments a routine is called
    // with), sharing this one's added parameters.
    SqlPrinter Another(std::vector<int>& renumbered) const;

private:
    void Where(const engine::Expr* where);
    void Query(const engine::Query& q, bool view = false);
    void Limit(std::int64_t rows, bool view);
    void Member(const QueryBlock& block, bool compound);
    void Block(const QueryBlock& b);
    void FromList(const QueryBlock& b);
    void GroupTerm(const engine::Expr& e);
    void From(const FromItem& item);
    void OrderItems(const std::vector<OrderItem>& items);
    void Predicate(const engine::Expr& e);
    void Literal(const engine::Literal& l);
    void Unary(const engine::Unary& u);
    void Binary(const engine::Binary& b);
    void Function(const FunctionCall& f);
    void Window(const WindowSpec& over);
    void Decode(const FunctionCall& f);
    void Nvl2(const FunctionCall& f);
    void Case(const engine::Case& c);
    std::string Name(const std::string& oracleName) const { return dialect_.quoteName(oracleName); }
    std::string TableName(const std::vector<engine::Name>& parts) const;

    const Dialect& dialect_;
    Translation& translation_;
    AddedParameters& added_;
    const std::set<int>& nullTestedParameters_;
    std::vector<int>* renumbered_;
    std::string out_;
    int views_ = 0;  // inline views named so far
};

// The engine's own function of a target (ORA_NEG, ORA_CONCAT...), by the name
// the function table gives it.
const FunctionDefinition& EngineFunction(const std::string& target);

// A DATE constant of `days` since 1899-12-30 in the dialect.
std::string DateConstant(const Dialect& dialect, double days);

}  // namespace engine
