#include "TranslatedStatement.h"

#include "DataError.h"
#include "TranslatingSession.h"

namespace engine {

std::string StatementExcerpt(const std::string& sql) {
    std::string flat;
    for (char c : sql) flat += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return flat.size() > 200 ? flat.substr(0, 200) + "..." : flat;
}

TranslatedStatement::TranslatedStatement(TranslatingSession& session, std::shared_ptr<const Translation> translation,
                                         std::string oracleSql)
    : session_(session), translation_(std::move(translation)), oracleSql_(std::move(oracleSql)) {}

int TranslatedStatement::ParameterCount() const { return static_cast<int>(translation_->parameters.size()); }

std::string TranslatedStatement::ParameterName(int index) const {
    CheckParameter(index);
    return translation_->parameters[static_cast<std::size_t>(index)];
}

void TranslatedStatement::Bind(int index, const data::Value& value) {
    CheckParameter(index);
    BindChecked(index, value);
}

bool TranslatedStatement::Step() {
    if (!started_) {
        started_ = true;
        // SYSDATE stays the same for the whole execution of a statement.
        Start(session_.Clock());
    }
    return NextRow();
}

void TranslatedStatement::Reset() {
    ResetChecked();
    started_ = false;
}

int TranslatedStatement::ColumnCount() const { return static_cast<int>(translation_->columns.size()); }

data::ColumnInfo TranslatedStatement::Column(int index) const {
    CheckColumn(index);
    return ColumnChecked(index);
}

void TranslatedStatement::ReadColumn(int index, data::Value& into) const {
    CheckColumn(index);
    ReadChecked(index, into);
}

std::string TranslatedStatement::Executing() const { return "ao executar " + StatementExcerpt(oracleSql_); }

void TranslatedStatement::CheckParameter(int index) const {
    if (index < 0 || index >= ParameterCount())
        throw data::EngineError("Parâmetro " + std::to_string(index + 1) + " inexistente em " +
                                StatementExcerpt(oracleSql_));
}

void TranslatedStatement::CheckColumn(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw data::EngineError("Coluna " + std::to_string(index + 1) + " inexistente em " +
                                StatementExcerpt(oracleSql_));
}

}  // namespace engine
