#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "DataSource.h"

namespace framework {

// Read-only table model over a data source: one column per field, titled with
// the field's name unless given another title; a field can be shown as a
// check box, checked when it holds a given value.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void SetDataSource(DataSource* source);
    DataSource* Source() const { return source_; }
    data::Query* DataSet() const;

    void SetTitle(const std::string& fieldName, const QString& title);
    void SetCheckBoxField(const std::string& fieldName, const std::string& checkedValue = "1");

    // Shows exactly these fields, in this order (a name the data set lacks
    // gives an empty column); empty: every field of the data set.
    void SetColumns(std::vector<std::string> fieldNames);
    // The field shown in `column`; empty when there is none.
    std::string FieldName(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Changed(const data::DataSetChange& change);
    // Null when the data set cannot be shown (closed, unlinked, forward-only).
    data::Query* Shown() const;

    // The data set's field index shown in `column`; -1 for none.
    int FieldIndex(int column) const;

    QPointer<DataSource> source_;
    std::vector<std::string> columns_;
    std::map<std::string, QString> titles_;          // by upper-cased field name
    std::map<std::string, std::string> checkBoxes_;  // by upper-cased field name: the checked value
};

}  // namespace framework
