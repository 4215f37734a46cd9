#pragma once

#include <string>

namespace app {

// The module's own store (its integrations, their products and branches, and
// the run history: the objects erp::IsModuleObject tells from the ERP's) as a
// script for a database administrator, made from the one schema description
// (erp::Tables, Indexes, Sequences): tables with their primary keys, indexes,
// sequences and the grants to the ERP's role KORAX_USER, under which the
// module's statements run. Each statement ends with ";".

// Oracle, for SQL*Plus: NUMBER(p,s), VARCHAR2(n CHAR), DATE and CLOB, in the
// ERP's schemas (which the script expects to exist).
std::string OracleStoreScript();
// PostgreSQL, for psql: the tables, keys and indexes as criar-banco makes them
// on a server, the schema made when missing, the rights criar-banco grants.
std::string PostgresStoreScript();

}  // namespace app
