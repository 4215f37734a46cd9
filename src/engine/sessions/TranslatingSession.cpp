#include "TranslatingSession.h"

#include "OracleError.h"
#include "SetRoleStatement.h"

namespace engine {

TranslatingSession::TranslatingSession(SessionShared shared, Target target, std::string database)
    : shared_(std::move(shared)) {
    schema_.database = std::move(database);
    schema_.target = target;
}

std::unique_ptr<data::EngineStatement> TranslatingSession::Prepare(const std::string& sql) {
    if (IsSetRole(sql))
        return std::make_unique<SetRoleStatement>(*this, Translate(sql, Registry(), Catalog(), schema_.target));
    const auto translation = TranslationOf(sql);
    for (const auto& sequence : translation->sequences)
        if (!SequenceExists(sequence)) ThrowOracle(2289, "sequence does not exist: " + sequence);
    return StatementFor(translation, sql);
}

std::shared_ptr<const Translation> TranslatingSession::TranslationOf(const std::string& sql) {
    schema_.version = SchemaVersion();
    return shared_.cache->Get(sql, schema_, Registry(), Catalog());
}

void TranslatingSession::TakeRole(const std::string& role, const std::string& secret) {
    const RoleChecker& checker = Registry().Roles();
    const RoleCheck result = checker ? checker(State(), *this, role, secret) : RoleCheck::UnknownRole;
    if (result == RoleCheck::UnknownRole) ThrowOracle(1924, "role '" + role + "' not granted or does not exist");
    if (result == RoleCheck::WrongPassword) ThrowOracle(1979, "missing or invalid password for role '" + role + "'");
}

}  // namespace engine
