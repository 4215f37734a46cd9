#include "PostgresOdbcStatement.h"

#include "PostgresOdbcText.h"

namespace engine {

namespace {

// The server's type of a value as the libpq engine binds it; none for text and NULL.
const char* ServerTypeOf(data::ValueKind kind) {
    switch (kind) {
        case data::ValueKind::Integer: return "int8";
        case data::ValueKind::Number: return "numeric";
        case data::ValueKind::DateTime: return "timestamp";
        case data::ValueKind::Blob: return "bytea";
        case data::ValueKind::Text:
        case data::ValueKind::Null: break;
    }
    return nullptr;
}

}  // namespace

PostgresOdbcStatement::PostgresOdbcStatement(data::OdbcSession& session, data::PgStatementText text)
    : session_(session), text_(std::move(text)), values_(text_.names.size()) {}

std::string PostgresOdbcStatement::ParameterName(int index) const {
    return text_.names.at(static_cast<std::size_t>(index));
}

void PostgresOdbcStatement::Bind(int index, const data::Value& value) {
    values_.at(static_cast<std::size_t>(index)) = value;
}

data::OdbcStatement& PostgresOdbcStatement::Current() const {
    std::vector<data::ValueKind> kinds;
    kinds.reserve(values_.size());
    for (const auto& value : values_) kinds.push_back(value.Kind());
    if (!statement_ || kinds != preparedKinds_) {
        statement_.reset();
        std::vector<std::string> types;
        types.reserve(kinds.size());
        for (const auto kind : kinds) types.emplace_back(ServerTypeOf(kind) ? ServerTypeOf(kind) : "");
        statement_ = std::make_unique<data::OdbcStatement>(session_, OdbcTextOfServerText(text_, types));
        preparedKinds_ = std::move(kinds);
    }
    return *statement_;
}

bool PostgresOdbcStatement::Step() {
    if (!running_) {
        data::OdbcStatement& statement = Current();
        statement.Reset();
        for (std::size_t i = 0; i < values_.size(); ++i) statement.Bind(static_cast<int>(i), values_[i]);
        running_ = true;
    }
    return statement_->Step();
}

void PostgresOdbcStatement::Reset() {
    if (statement_) statement_->Reset();
    running_ = false;
}

}  // namespace engine
