#pragma once

#include <QComboBox>
#include <QPointer>
#include <string>
#include <vector>

#include "FieldLink.h"

namespace framework {

// Data-aware lookup list: offers the rows of a list data source, shown by
// ListField, and stores the chosen row's KeyField in the field. Bound to no
// data source, it is a plain chooser: KeyValue() tells the chosen key.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source) { link_.SetDataSource(source); }
    void SetDataField(const std::string& name) { link_.SetFieldName(name); }
    const std::string& DataField() const { return link_.FieldName(); }

    void SetListSource(DataSource* source, const std::string& keyField, const std::string& listField);
    // The key of the shown item; null when none is shown.
    data::Value KeyValue() const;

private:
    void ReadList(const data::DataSetChange& change);
    void ShowField();
    void Store(int index);

    QPointer<DataSource> listSource_;
    std::string keyField_;
    std::string listField_;
    std::vector<data::Value> keys_;
    FieldLink link_;
};

}  // namespace framework
