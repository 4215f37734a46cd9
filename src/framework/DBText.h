#pragma once

#include <QLabel>

#include "FieldLink.h"

namespace framework {

// Data-aware text: shows a field of the current row, read only.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }

private:
    void ShowField();
    FieldLink link_;
};

}  // namespace framework
