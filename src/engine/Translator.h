#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Ast.h"
#include "Routines.h"

namespace engine {

// Column names of the SQLite tables, for expanding * and alias.*.
class SchemaCatalog {
public:
    virtual ~SchemaCatalog() = default;
    // The columns of an SQLite table; raises ORA-00942 when there is none.
    virtual std::vector<std::string> Columns(const std::string& sqliteTable) = 0;
};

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

// Parses, rewrites and prints one statement.
Translation Translate(std::string_view oracleSql, const RoutineRegistry& registry, SchemaCatalog& catalog);

// Translations kept by statement text, so that each text is translated once.
class TranslationCache {
public:
    std::shared_ptr<const Translation> Get(const std::string& oracleSql, const RoutineRegistry& registry,
                                           SchemaCatalog& catalog);
    void Clear();

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Translation>> entries_;
};

}  // namespace engine
