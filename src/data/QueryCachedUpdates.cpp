// Query: the change log and the statements that write it to the update table.
#include <algorithm>

#include "DataError.h"
#include "Query.h"
#include "QueryRecord.h"
#include "SqlLexer.h"
#include "TextUtil.h"
#include "UpdateStatement.h"

namespace data {

std::string Query::UpdateTable() const {
    if (!options_.updateTableName.empty()) return options_.updateTableName;
    const auto tokens = Tokenize(SQLText());
    int depth = 0;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Symbol) depth += token.value == "(" ? 1 : token.value == ")" ? -1 : 0;
        if (depth != 0 || token.kind != TokenKind::Identifier || token.value != "FROM") continue;
        std::string table;
        for (std::size_t j = i + 1; j < tokens.size(); j += 2) {
            if (tokens[j].kind != TokenKind::Identifier && tokens[j].kind != TokenKind::QuotedIdentifier) break;
            table += (table.empty() ? "" : ".") + tokens[j].text;
            if (tokens[j + 1].kind != TokenKind::Symbol || tokens[j + 1].value != ".") return table;
        }
        break;
    }
    Fail("não foi possível determinar a tabela de atualização do comando");
}

void Query::ApplyRecord(Record& record) {
    static const std::vector<Value> kNoOriginal;
    const RowChangeKind kind = record.status == Record::Status::Inserted  ? RowChangeKind::Insert
                               : record.status == Record::Status::Deleted ? RowChangeKind::Delete
                                                                          : RowChangeKind::Update;
    const bool originsKnown =
        std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return !f->Info().originTable.empty(); });
    const std::string table = UpdateTable();
    const GeneratedStatement generated =
        BuildUpdateStatement(table, options_.mode,
                             RowChange{kind, fields_, kind == RowChangeKind::Delete ? record.original : record.values,
                                       record.original.empty() ? kNoOriginal : record.original, originsKnown});
    if (generated.sql.empty()) return;
    std::int64_t changed = 0;
    try {
        auto statement = connection_.Session().Prepare(generated.sql);
        for (int i = 0; i < statement->ParameterCount(); ++i) {
            const std::string name = statement->ParameterName(i);
            const auto param = std::find_if(generated.params.begin(), generated.params.end(),
                                            [&](const auto& p) { return EqualsIgnoreCase(p.first, name); });
            if (param == generated.params.end()) throw DataError("Parâmetro '" + name + "' desconhecido");
            statement->Bind(i, param->second);
        }
        while (statement->Step()) {
        }
        changed = statement->AffectedRows();
    } catch (const std::exception& error) {
        FailOnStatement(error, generated.sql);
    }
    if (generated.countsRows && options_.countUpdatedRecords && changed != 1)
        FailOnStatement(DataError("o comando alterou " + std::to_string(changed) + " registros em vez de 1"),
                        generated.sql);
}

void Query::AcceptRecord(Record& record) {
    record.status = Record::Status::Unchanged;
    record.original.clear();
    record.applied = record.appliedInTransaction = false;
    record.inLog = false;
    record.error.clear();
}

int Query::ApplyUpdates(int maxErrors) {
    RequireEditable("ApplyUpdates");
    CheckBrowseMode();
    int errors = 0;
    for (Record* record : changeLog_) {
        if (record->applied) continue;
        try {
            ApplyRecord(*record);
            record->applied = true;
            record->appliedInTransaction = connection_.InTransaction();
            record->error.clear();
        } catch (const std::exception& error) {
            record->error = error.what();
            if (++errors > maxErrors && maxErrors >= 0) break;
        }
    }
    return errors;
}

void Query::CommitUpdates() {
    if (changeLog_.empty()) return;
    for (Record* record : changeLog_) {
        if (record->status == Record::Status::Deleted)
            std::erase_if(records_, [&](const auto& r) { return r.get() == record; });
        else
            AcceptRecord(*record);
    }
    changeLog_.clear();
}

void Query::CancelUpdates() {
    if (Editing()) Cancel();
    if (changeLog_.empty()) return;
    for (Record* record : changeLog_) {
        if (record->status == Record::Status::Inserted) {
            std::erase_if(records_, [&](const auto& r) { return r.get() == record; });
            continue;
        }
        if (!record->original.empty()) record->values = record->original;
        AcceptRecord(*record);
    }
    changeLog_.clear();
    RebuildVisible();
    eof_ = visible_.empty();
    Notify(DataSetChangeKind::RowsChanged);
    if (!visible_.empty()) Scrolled();
}

std::vector<std::string> Query::UpdateErrors() const {
    std::vector<std::string> errors;
    for (const Record* record : changeLog_)
        if (!record->error.empty()) errors.push_back(record->error);
    return errors;
}

void Query::ForgetAppliedInTransaction() {
    for (Record* record : changeLog_) {
        if (record->appliedInTransaction) record->applied = record->appliedInTransaction = false;
    }
}

}  // namespace data
