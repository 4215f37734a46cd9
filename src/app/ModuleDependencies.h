#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {

// An Oracle-dialect statement the module or the program sends, by its name.
struct ModuleStatement {
    std::string name;
    std::string text;
};

// The statements compiled in: the generation run's, the console's (its
// pickers with sample keys) and the history command's.
std::vector<ModuleStatement> ModuleStatements();

// The ERP objects statements use: each table (schema and name, upper-case)
// with the columns they name, and the ERP's routines they call.
struct StatementObjects {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> tables;
    std::set<std::string> routines;  // dotted and upper-case: KORAX.PKG_KORAX.GET_EMPRESA
};

// What `statements` use, read by the engine's own parser and its first passes
// (outer joins rewritten, * expanded from the ERP's schema description, names
// resolved, so that SYSDATE, sequences and routines written without
// parentheses are told from columns). A column qualified by a table or its alias belongs to
// that table; an unqualified one to the tables of its query (or of an
// enclosing one, the innermost first) that the ERP's schema description
// gives that column.
// A statement the parser refuses raises data::EngineError naming it.
StatementObjects ObjectsOf(const std::vector<ModuleStatement>& statements);

}  // namespace app
