#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "Routines.h"
#include "SchemaCatalog.h"

namespace engine {

struct TranslatedColumn {
    std::string heading;  // the name Oracle reports
    ValueType type = ValueType::Unknown;
};

// One Oracle statement made ready for SQLite.
struct Translation {
    StatementKind kind = StatementKind::Select;
    std::string sql;                       // SQLite SQL; parameters as ?1, ?2, ...
    std::vector<std::string> parameters;   // distinct names, as first written
    std::vector<TranslatedColumn> columns; // result columns of a SELECT
    std::vector<std::string> sequences;    // sequences the statement draws from
    std::string role, secret;              // SET ROLE
};

// Parses one statement, runs the passes that make it SQLite's (each a
// tree-to-tree step of its own) and prints it.
Translation Translate(std::string_view oracleSql, const RoutineRegistry& registry, SchemaCatalog& catalog);

}  // namespace engine
