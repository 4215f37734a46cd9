#pragma once

#include <string>

#include "Ast.h"
#include "Translation.h"

namespace engine {

// Prints a statement the passes have made ready as PostgreSQL SQL into
// `translation` (sql, clockParameter, clientCalls): names folded as Oracle
// folds them onto real schemas (KORAX_VEN.NOTA_FISCAL is the table
// nota_fiscal of the schema korax_ven; a name Oracle keeps upper-case is
// lower-case on PostgreSQL, any other as written), Oracle's operators and
// functions as the function table's PostgreSQL column says (the engine's
// own in the schema neogrid_oracle), '' as NULL, DECODE and NVL2 as CASE,
// DUAL as a one-row view, Oracle's NULL ordering made explicit, parameters
// as $n. It prints what it finds and rewrites nothing.
void PrintPostgres(const Statement& statement, Translation& translation);

// A name as PostgreSQL holds the Oracle object of that name, quoted.
std::string PostgresName(const std::string& oracleName);

// The schema-qualified, quoted PostgreSQL name of an Oracle table, sequence
// or routine given by its upper-cased dotted parts: the first part is the
// schema when there are two or more, and further parts join the last with
// "__" (KORAX.PKG_KORAX.GET_EMPRESA is "korax"."pkg_korax__get_empresa").
std::string PostgresObjectName(const std::vector<std::string>& parts);

}  // namespace engine
