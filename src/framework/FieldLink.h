#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "DataSource.h"

namespace framework {

// The link of one data-aware control to one field of a data source: finds the
// field and asks the control to show it again whenever the data set's row,
// state or that field's value changes.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QObject* control, std::function<void()> show);

    void SetDataSource(DataSource* source);
    DataSource* Source() const { return source_; }
    void SetFieldName(const std::string& name);
    const std::string& FieldName() const { return fieldName_; }

    // Null when unlinked.
    data::Query* DataSet() const;
    // Null when unlinked, closed or without that field.
    data::Field* GetField() const;
    // The field to write into, the data set put into edit mode first when it
    // was browsing; raises a DataError when there is no field to write.
    data::Field& FieldForWriting();

private:
    void Changed(const data::DataSetChange& change);

    QPointer<DataSource> source_;
    std::string fieldName_;
    std::function<void()> show_;
};

}  // namespace framework
