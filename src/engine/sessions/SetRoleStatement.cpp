/*
 * Recognises SET ROLE by its first two tokens and runs it through the session's TakeRole instead
 * of preparing it on the target. Step erases the password whether TakeRole succeeds or throws, and
 * the destructor does so for a statement never stepped.
 */
#include "SetRoleStatement.h"

#include <string.h>

#include "DataError.h"
#include "SqlLexer.h"
#include "TranslatingSession.h"

namespace engine {

bool IsSetRole(const std::string& sql) {
    try {
        const auto tokens = data::Tokenize(sql);
        const auto isWord = [&](std::size_t i, const char* word) {
            return i < tokens.size() && tokens[i].kind == data::TokenKind::Identifier && tokens[i].value == word;
        };
        return isWord(0, "SET") && isWord(1, "ROLE");
    } catch (const data::DataError&) {
        return false;
    }
}

SetRoleStatement::SetRoleStatement(TranslatingSession& session, Translation translation)
    : session_(session), translation_(std::move(translation)) {}

SetRoleStatement::~SetRoleStatement() { WipeSecret(); }

void SetRoleStatement::Bind(int index, const data::Value&) {
    throw data::EngineError("SET ROLE não tem parâmetro " + std::to_string(index + 1));
}

bool SetRoleStatement::Step() {
    try {
        session_.TakeRole(translation_.role, translation_.secret);
    } catch (...) {
        WipeSecret();
        throw;
    }
    WipeSecret();
    // Reached only when TakeRole did not throw, so a refused role is not added to the session's
    // state.
    session_.State().roles.push_back(translation_.role);
    return false;
}

data::ColumnInfo SetRoleStatement::Column(int index) const {
    throw data::EngineError("SET ROLE não tem coluna " + std::to_string(index + 1));
}

void SetRoleStatement::ReadColumn(int index, data::Value&) const {
    throw data::EngineError("SET ROLE não tem coluna " + std::to_string(index + 1));
}

void SetRoleStatement::WipeSecret() {
    // Erased before clear(), which resets the length but leaves the bytes in memory;
    // explicit_bzero is not optimised away.
    explicit_bzero(translation_.secret.data(), translation_.secret.capacity());
    translation_.secret.clear();
}

}  // namespace engine
