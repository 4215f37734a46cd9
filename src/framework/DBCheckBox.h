#pragma once

#include <QCheckBox>

#include "FieldLink.h"

namespace framework {

// Data-aware check box: checked when the field holds ValueChecked; a click
// stores ValueChecked or ValueUnchecked ("1" / "0" unless changed).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& caption = {}, QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    const std::string& DataField() const { return link_.FieldName(); }

    std::string ValueChecked = "1";
    std::string ValueUnchecked = "0";

private:
    void ShowField();
    void Store(bool checked);

    FieldLink link_;
};

}  // namespace framework
