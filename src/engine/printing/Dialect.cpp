/*
 * Picks the dialect object of a target and supplies the printing a dialect gets when it does not
 * override it.
 */
#include "Dialect.h"

#include <string>

#include "DataError.h"
#include "PostgresDialect.h"
#include "SqlPrinter.h"
#include "SqliteDialect.h"

namespace engine {

const Dialect& DialectOf(Target target) {
    switch (target) {
        case Target::Sqlite: return SqliteDialect();
        case Target::Postgres: return PostgresDialect();
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    throw data::EngineError("alvo de tradução desconhecido: " + std::to_string(static_cast<int>(target)));
}

void Dialect::Argument(SqlPrinter& printer, const Expr& argument, const FunctionDefinition&, std::size_t) const {
    printer.Expr(argument);
}

// False tells the printer that nothing was written, so an override must print the whole call
// before it returns true.
bool Dialect::CallOfItsOwn(SqlPrinter&, const FunctionCall&, const FunctionDefinition&) const { return false; }

void Dialect::Clock(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const {
    printer.TableCall(call, function);
}

void Dialect::Sequence(SqlPrinter& printer, const FunctionCall& call, const FunctionDefinition& function) const {
    printer.TableCall(call, function);
}

}  // namespace engine
