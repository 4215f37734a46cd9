#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TranslatedStatement.h"

namespace engine {

// A statement of the Oracle session: the driver's statement of the text as
// written, its columns as the driver describes them. SYSDATE is read by
// Oracle, so an execution's start has nothing to set.
class OracleServerStatement : public TranslatedStatement {
public:
    OracleServerStatement(TranslatingSession& session, std::shared_ptr<const Translation> translation,
                          std::string oracleSql, std::unique_ptr<data::EngineStatement> driverStatement);

    int ColumnCount() const override { return driver_->ColumnCount(); }
    void ReadRow(std::vector<data::Value>& row) const override { driver_->ReadRow(row); }
    std::int64_t AffectedRows() const override { return driver_->AffectedRows(); }

private:
    void BindChecked(int index, const data::Value& value) override { driver_->Bind(index, value); }
    void Start(double) override {}
    bool NextRow() override { return driver_->Step(); }
    void ResetChecked() override { driver_->Reset(); }
    data::ColumnInfo ColumnChecked(int index) const override { return driver_->Column(index); }
    void ReadChecked(int index, data::Value& into) const override { driver_->ReadColumn(index, into); }

    std::unique_ptr<data::EngineStatement> driver_;
};

}  // namespace engine
