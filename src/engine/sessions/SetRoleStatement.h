#pragma once

#include <string>

#include "Engine.h"
#include "Translator.h"

namespace engine {

class TranslatingSession;

// Whether the text is a SET ROLE; text the lexer refuses is left to the
// translation, which reports it.
bool IsSetRole(const std::string& sql);

// SET ROLE, run by the session (TranslatingSession::TakeRole), not by its
// target's connection as written. Its password lives only in this
// statement's own translation (never in the cache of translations) and is
// wiped once used, so it runs once.
class SetRoleStatement : public data::EngineStatement {
public:
    SetRoleStatement(TranslatingSession& session, Translation translation);
    ~SetRoleStatement() override;

    int ParameterCount() const override { return 0; }
    std::string ParameterName(int) const override { return {}; }
    void Bind(int index, const data::Value&) override;
    bool Step() override;
    void Reset() override {}
    int ColumnCount() const override { return 0; }
    data::ColumnInfo Column(int index) const override;
    void ReadColumn(int index, data::Value&) const override;
    std::int64_t AffectedRows() const override { return 0; }

private:
    void WipeSecret();

    TranslatingSession& session_;
    Translation translation_;
};

}  // namespace engine
