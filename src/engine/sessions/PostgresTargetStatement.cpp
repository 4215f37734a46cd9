/*
 * Runs a translated statement on the PostgreSQL server and gives its values and errors in Oracle's
 * terms. The constructor prepares the server text with numbered parameters; BindChecked fills the
 * caller's and keeps a copy of each, then Start fills the clock's and the client calls' before
 * NextRow steps the server. Client calls read the kept copies, so binding has to come before
 * Start. Parameter numbers in the translation count from 1, while indexes given to the server
 * statement count from 0.
 */
#include "PostgresTargetStatement.h"

#include <algorithm>

#include "OdbcError.h"
#include "OracleError.h"
#include "PgError.h"
#include "PostgresErrorRules.h"
#include "PostgresTargetSession.h"
#include "TextUtil.h"

namespace engine {

namespace {

// Oracle has no empty string: '' read or bound is NULL.
void EmptyTextIsNull(data::Value& value) {
    if (value.Kind() == data::ValueKind::Text && value.TextRef().empty()) value.SetNull();
}

// The server's text of a translation: its parameters, then the clock's and
// the client calls' results, which the printer numbered after them.
data::PgStatementText ServerText(const Translation& t) {
    data::PgStatementText text;
    text.sql = t.sql;
    text.names = t.parameters;
    // The highest parameter number in use decides how many names are needed. With 2 parameters,
    // the clock as 3 and a client call's result as 4, total is 4 and the loop below adds neogrid_3
    // and neogrid_4; without a clock or calls it adds nothing.
    int total = static_cast<int>(t.parameters.size());
    total = std::max(total, t.clockParameter);
    for (const auto& call : t.clientCalls) total = std::max(total, call.parameter);
    for (int i = static_cast<int>(text.names.size()); i < total; ++i)
        text.names.push_back("neogrid_" + std::to_string(i + 1));
    text.readsThroughCursor = t.kind == StatementKind::Select;
    return text;
}

}  // namespace

PostgresTargetStatement::PostgresTargetStatement(PostgresTargetSession& session,
                                                 std::shared_ptr<const Translation> translation, std::string oracleSql)
    : TranslatedStatement(session, std::move(translation), std::move(oracleSql)),
      session_(session),
      bound_(Translated().parameters.size()) {
    if (Translated().sql.empty()) return;  // a PL/SQL call runs in the engine alone
    statement_ = session_.Server().PrepareServerText(ServerText(Translated()));
}

// Guard returns nothing, so a call that yields a value writes it to a local the lambda captures.
// Errors other than PgError and OdbcError pass through unchanged.
template <class F>
void PostgresTargetStatement::Guard(F&& run) const {
    try {
        run();
    } catch (const data::PgError& e) {
        ThrowPostgresErrorAsOracle(e, Executing());
    } catch (const data::OdbcError& e) {
        ThrowPostgresErrorAsOracle(e, Executing());
    }
}

void PostgresTargetStatement::BindChecked(int index, const data::Value& value) {
    data::Value v = value;
    EmptyTextIsNull(v);
    // Kept even when there is no server statement, because a client call may take this parameter
    // as an argument.
    bound_[static_cast<std::size_t>(index)] = v;
    if (statement_) Guard([&] { statement_->Bind(index, v); });
}

void PostgresTargetStatement::Start(double statementClock) {
    // Set before the client calls run, since ParameterValue may hand the clock to one of them. A
    // clockParameter of 0 means the translation has none.
    clock_ = data::Value::Date(statementClock);
    const int clockParameter = Translated().clockParameter;
    if (statement_ && clockParameter) Guard([&] { statement_->Bind(clockParameter - 1, clock_); });
    for (const auto& call : Translated().clientCalls) RunClientCall(call);
}

bool PostgresTargetStatement::NextRow() {
    if (!statement_) return false;
    bool row = false;
    Guard([&] { row = statement_->Step(); });
    return row;
}

void PostgresTargetStatement::ResetChecked() {
    if (statement_) statement_->Reset();
    std::fill(bound_.begin(), bound_.end(), data::Value());
}

data::ColumnInfo PostgresTargetStatement::ColumnChecked(int index) const {
    data::ColumnInfo info;
    Guard([&] { info = statement_->Column(index); });
    const TranslatedColumn& column = Translated().columns[static_cast<std::size_t>(index)];
    info.name = column.heading;
    info.originTable = data::UpperAscii(info.originTable);
    // A computed column's type is decided by the values read, as on
    // SQLite, unless the translation knows it is a date or text.
    if (info.originTable.empty())
        info.type = column.type == ValueType::Date   ? data::FieldType::DateTime
                    : column.type == ValueType::Text ? data::FieldType::Text
                                                     : data::FieldType::Unknown;
    return info;
}

void PostgresTargetStatement::ReadChecked(int index, data::Value& into) const {
    statement_->ReadColumn(index, into);
    EmptyTextIsNull(into);
}

void PostgresTargetStatement::ReadRow(std::vector<data::Value>& row) const {
    statement_->ReadRow(row);
    for (auto& value : row) EmptyTextIsNull(value);
}

// The clock's number lies beyond the caller's parameters, so bound_ has no slot for it and it is
// tested first. With 2 parameters and the clock as 3, index 2 reads bound_[1] and index 3 reads
// clock_; another number past the end throws std::out_of_range.
const data::Value& PostgresTargetStatement::ParameterValue(int index) const {
    if (index == Translated().clockParameter) return clock_;
    return bound_.at(static_cast<std::size_t>(index - 1));
}

void PostgresTargetStatement::RunClientCall(const ClientCall& call) {
    const std::vector<data::Value> args = ClientCallArguments(call);
    const Routine* routine = session_.Registry().Find(call.routine);
    if (!routine) ThrowOracle(904, "\"" + call.routine + "\": invalid identifier");
    RoutineContext context{session_.State(), session_};
    data::Value result = (*routine)(context, args);
    EmptyTextIsNull(result);
    // The result is dropped when the call has no parameter to receive it or there is no server
    // statement; the routine has still run for its effects.
    if (call.parameter && statement_) Guard([&] { statement_->Bind(call.parameter - 1, result); });
}

std::vector<data::Value> PostgresTargetStatement::ClientCallArguments(const ClientCall& call) const {
    std::vector<data::Value> args;
    if (call.argumentsSql.empty()) return args;
    std::vector<data::Value> values;
    for (int index : call.argumentParameters) values.push_back(ParameterValue(index));
    data::PgStatementText text;
    text.sql = call.argumentsSql;
    // The arguments text has a numbering of its own: with argumentParameters {3, 1}, a1 takes the
    // statement's parameter 3 and a2 its parameter 1.
    for (std::size_t i = 0; i < values.size(); ++i) text.names.push_back("a" + std::to_string(i + 1));
    const auto arguments = session_.Server().PrepareServerText(std::move(text));
    Guard([&] {
        for (std::size_t i = 0; i < values.size(); ++i) arguments->Bind(static_cast<int>(i), values[i]);
        if (!arguments->Step()) throw data::EngineError("Os argumentos de " + call.routine + " não deram linha");
        args.resize(static_cast<std::size_t>(arguments->ColumnCount()));
        arguments->ReadRow(args);
    });
    for (auto& arg : args) EmptyTextIsNull(arg);
    return args;
}

}  // namespace engine
