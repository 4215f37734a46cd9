/*
 * Supplies the default behaviour for the points where a dialect may print differently: arguments
 * go out as ordinary expressions, no call is claimed for special printing, and clock and sequence
 * calls both fall back on the printer's table call.
 */
#include "Dialect.h"

#include "SqlPrinter.h"

namespace engine {

void Dialect::Argument(SqlPrinter& printer, const Expr& argument, const FunctionDefinition&, std::size_t) const {
    printer.Expr(argument);
}

bool Dialect::CallOfItsOwn(SqlPrinter&, const FunctionCall&, const FunctionDefinition&) const { return false; }

void Dialect::Clock(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const {
    printer.TableCall(call, function);
}

void Dialect::Sequence(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const {
    printer.TableCall(call, function);
}

}  // namespace engine
