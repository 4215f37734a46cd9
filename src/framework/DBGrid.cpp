/*
 * Adds a remembered column and title clicks that carry a TColumn to DBTableView; a TColumn asks
 * its grid for the field name.
 */
#include "DBGrid.h"

namespace framework {

std::string TColumn::FieldName() const { return Grid ? Grid->ColumnFieldName(Index) : std::string(); }

DBGrid::DBGrid(QWidget* parent) : DBTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    OnTitleClick = [this](int column) {
        if (OnColumnTitleClick) OnColumnTitleClick(Column(column));
    };
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // An invalid current index leaves the last column remembered.
        if (current.isValid()) selected_ = current.column();
    });
}

int DBGrid::SelectedIndex() const { return selected_; }

void DBGrid::SetSelectedIndex(int column) {
    selected_ = column;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    // A column outside the model is still remembered, but the current cell stays put.
    if (row < Model().rowCount() && column < Model().columnCount()) setCurrentIndex(Model().index(row, column));
}

}  // namespace framework
