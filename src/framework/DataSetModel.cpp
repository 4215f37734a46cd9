/*
 * Presents the rows of a data source's data set to Qt's item views, reading values when asked and
 * keeping no copy. Reads go through Shown(), which yields null when there is nothing to present,
 * and FieldIndex, which maps a view column to a field of the data set. Changed translates the data
 * set's notices into model resets or a refresh of one row.
 */
#include "DataSetModel.h"

#include "TextUtil.h"

namespace framework {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::SetDataSource(DataSource* source) {
    beginResetModel();
    // The old source is disconnected while source_ still points to it; otherwise its notices would
    // go on reaching this model.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::DataChanged, this, &DataSetModel::Changed);
        // A source destroyed before its views leaves them empty.
        connect(source_, &QObject::destroyed, this, [this] {
            // QPointer is already null when destroyed is emitted, so this empty reset makes the
            // views ask again and find no rows.
            beginResetModel();
            endResetModel();
        });
    }
    endResetModel();
}

data::Query* DataSetModel::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

data::Query* DataSetModel::Shown() const {
    data::Query* dataSet = DataSet();
    return dataSet && dataSet->Active() && !dataSet->Unidirectional() ? dataSet : nullptr;
}

void DataSetModel::SetTitle(const std::string& fieldName, const QString& title) {
    titles_[data::UpperAscii(fieldName)] = title;
    // With no columns the range would run from 0 to -1, which is not a valid section range.
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DataSetModel::SetCheckBoxField(const std::string& fieldName, const std::string& checkedValue) {
    beginResetModel();
    checkBoxes_[data::UpperAscii(fieldName)] = checkedValue;
    endResetModel();
}

void DataSetModel::SetColumns(std::vector<std::string> fieldNames) {
    beginResetModel();
    columns_ = std::move(fieldNames);
    endResetModel();
}

int DataSetModel::FieldIndex(int column) const {
    const data::Query* dataSet = Shown();
    if (!dataSet || column < 0) return -1;
    // With no declared columns the view column is the field index itself. With declared ones a
    // name the data set lacks gives -1, though columnCount still counts it, so the column stays in
    // place with empty cells.
    if (columns_.empty()) return column < dataSet->FieldCount() ? column : -1;
    if (column >= static_cast<int>(columns_.size())) return -1;
    const data::Field* field = dataSet->FindField(columns_[static_cast<std::size_t>(column)]);
    return field ? field->Index() : -1;
}

std::string DataSetModel::FieldName(int column) const {
    const int field = FieldIndex(column);
    // A field index of 0 or more implies that Shown() is not null.
    return field < 0 ? std::string() : Shown()->Fields(field).Name();
}

void DataSetModel::Changed(const data::DataSetChange& change) {
    using Kind = data::DataSetChangeKind;
    switch (change.kind) {
        case Kind::Opened:
        case Kind::Closed:
        case Kind::RowsChanged:
            // Told after the change: the views read everything again.
            beginResetModel();
            endResetModel();
            break;
        case Kind::FieldChanged:
        case Kind::StateChanged:
            // RecNo counts from 1 and model rows from 0: record 3 is row 2. Without a current
            // record there is no row to refresh.
            if (const data::Query* dataSet = Shown(); dataSet && dataSet->RecNo() > 0) {
                const int row = dataSet->RecNo() - 1;
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            }
            break;
        // Moving the cursor alters no cell; DBTableView moves its current row itself.
        case Kind::Scrolled: break;
    }
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    const data::Query* dataSet = Shown();
    // A table's cells have no children, so a valid parent has 0 rows.
    return parent.isValid() || !dataSet ? 0 : dataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    const data::Query* dataSet = Shown();
    if (parent.isValid() || !dataSet) return 0;
    return columns_.empty() ? dataSet->FieldCount() : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const data::Query* dataSet = Shown();
    const int field = index.isValid() ? FieldIndex(index.column()) : -1;
    if (!dataSet || field < 0 || index.row() >= dataSet->RecordCount()) return {};
    const auto checkBox = checkBoxes_.find(data::UpperAscii(dataSet->Fields(field).Name()));
    const data::Value& value = dataSet->RowValue(index.row(), field);
    // A check-box field answers for its check state alone, so its stored text never shows beside
    // the box. Null counts as unchecked.
    if (checkBox != checkBoxes_.end()) {
        if (role != Qt::CheckStateRole) return {};
        return !value.IsNull() && value.AsText() == checkBox->second ? Qt::Checked : Qt::Unchecked;
    }
    // A long value cut in its cell reads whole in its tip.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // AsText can throw, and an exception must not travel through Qt's painting code, which calls
    // this.
    try {
        return QString::fromStdString(value.AsText());
    } catch (const std::exception&) {
        return QStringLiteral("(binário)");  // a large binary value has no text to show
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Qt's default numbers the rows from 1.
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole) return {};
    const std::string name = FieldName(section);
    const auto title = titles_.find(data::UpperAscii(name));
    return title != titles_.end() ? title->second : QString::fromStdString(name);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    // Leaving out ItemIsUserCheckable and ItemIsEditable keeps the check boxes and texts from
    // being changed in the view.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace framework
