#pragma once

#include <string>
#include <vector>

// How Oracle's objects live on PostgreSQL: on real schemas, each name folded
// as Oracle folds it (KORAX_VEN.NOTA_FISCAL is the table nota_fiscal of the
// schema korax_ven; a name Oracle keeps upper-case is lower-case on
// PostgreSQL, any other as written). The printer, the session and the ERP
// database layer all name them with these helpers.
namespace engine {

// A name as PostgreSQL holds the Oracle object of that name, quoted.
std::string PostgresName(const std::string& oracleName);

// The schema-qualified, quoted PostgreSQL name of an Oracle table, sequence
// or routine given by its upper-cased dotted parts: the first part is the
// schema when there are two or more, and further parts join the last with
// "__" (KORAX.PKG_KORAX.GET_EMPRESA is "korax"."pkg_korax__get_empresa").
std::string PostgresObjectName(const std::vector<std::string>& parts);

}  // namespace engine
