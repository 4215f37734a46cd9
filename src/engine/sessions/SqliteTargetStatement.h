#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SessionContext.h"
#include "TranslatedStatement.h"

namespace engine {

// A translated statement run by SQLite. Column types come from the declared
// type of a table's column, else from what the translation knows (a date or
// text), else from the values read. Oracle has no empty string: '' bound is
// NULL.
class SqliteTargetStatement : public TranslatedStatement {
public:
    // Takes `stmt`, the prepared translation, and finalizes it.
    SqliteTargetStatement(TranslatingSession& session, SessionContext& context,
                          std::shared_ptr<const Translation> translation, sqlite3_stmt* stmt, std::string oracleSql);
    ~SqliteTargetStatement() override;

    void ReadRow(std::vector<data::Value>& row) const override;
    std::int64_t AffectedRows() const override { return changes_; }

private:
    void BindChecked(int index, const data::Value& value) override;
    void Start(double statementClock) override;
    bool NextRow() override;
    void ResetChecked() override;
    data::ColumnInfo ColumnChecked(int index) const override;
    void ReadChecked(int index, data::Value& into) const override;

    SessionContext& context_;
    sqlite3_stmt* stmt_;
    std::vector<data::FieldType> types_;
    std::vector<bool> largeObjects_;
    std::int64_t changes_ = 0;
};

}  // namespace engine
