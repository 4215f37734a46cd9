#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "PgParameters.h"
#include "TranslatedStatement.h"

namespace engine {

class PostgresTargetSession;

// A translated statement run by the server, through the session's client. SYSDATE is a parameter of its
// own (the translation's clock parameter); the registry's routines that the
// translation calls in the engine run as an execution starts, their
// arguments computed by the server and their results bound as parameters;
// a PL/SQL call runs in the engine alone. Oracle has no empty string: ''
// read or bound is NULL.
class PostgresTargetStatement : public TranslatedStatement {
public:
    PostgresTargetStatement(PostgresTargetSession& session, std::shared_ptr<const Translation> translation,
                            std::string oracleSql);

    void ReadRow(std::vector<data::Value>& row) const override;
    std::int64_t AffectedRows() const override { return statement_ ? statement_->AffectedRows() : 0; }

private:
    void BindChecked(int index, const data::Value& value) override;
    void Start(double statementClock) override;
    bool NextRow() override;
    void ResetChecked() override;
    data::ColumnInfo ColumnChecked(int index) const override;
    void ReadChecked(int index, data::Value& into) const override;

    // Runs `run`, a call of the server's statement, with its refusals in Oracle's words.
    template <class F>
    void Guard(F&& run) const;
    // The value of the statement's parameter `index` (from 1) for a client call.
    const data::Value& ParameterValue(int index) const;
    // Computes the call's arguments on the server, runs the routine here and
    // hands its result to the statement.
    void RunClientCall(const ClientCall& call);
    std::vector<data::Value> ClientCallArguments(const ClientCall& call) const;

    PostgresTargetSession& session_;
    std::vector<data::Value> bound_;
    data::Value clock_;
    std::unique_ptr<data::EngineStatement> statement_;  // none for a PL/SQL call
};

}  // namespace engine
