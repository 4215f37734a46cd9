/*
 * Relays one data set's change notices as a Qt signal, holding a single subscription that ends
 * before the data set is replaced or the source goes.
 */
#include "DataSource.h"

namespace framework {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() {
    if (dataSet_) dataSet_->Unsubscribe(subscription_);
}

void DataSource::SetDataSet(data::Query* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->Unsubscribe(subscription_);
    dataSet_ = dataSet;
    subscription_ = 0;
    if (dataSet_)
        subscription_ = dataSet_->Subscribe([this](const data::DataSetChange& change) { emit DataChanged(change); });
    // A null data set is announced as Closed, so listeners drop the old rows.
    const bool open = dataSet_ && dataSet_->Active();
    emit DataChanged({open ? data::DataSetChangeKind::Opened : data::DataSetChangeKind::Closed});
}

}  // namespace framework
