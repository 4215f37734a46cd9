#pragma once

#include <memory>
#include <string_view>

#include "Ast.h"

namespace engine {

// Oracle's limit of columns in a select list, a table or a view (ORA-01792).
inline constexpr std::size_t kMaxColumns = 1000;

// Parses one Oracle-dialect statement (SELECT, INSERT, UPDATE, DELETE, a
// single-call PL/SQL block or SET ROLE) read from the project's SQL lexer.
// Anything outside that subset raises data::EngineError with an ORA code and
// the line and column of the offending token.
std::unique_ptr<Statement> ParseStatement(std::string_view sql);

}  // namespace engine
