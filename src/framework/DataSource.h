#pragma once

#include <QObject>

#include "Query.h"

namespace framework {

// Links data-aware controls to a data set and tells them what changed in it.
// The data set must outlive the link: unlink it (or destroy the source)
// before the data set goes.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    data::Query* DataSet() const { return dataSet_; }
    // Relinks; the controls then show the new data set as if it had opened.
    void SetDataSet(data::Query* dataSet);

signals:
    void DataChanged(const data::DataSetChange& change);

private:
    data::Query* dataSet_ = nullptr;
    int subscription_ = 0;
};

}  // namespace framework
