#pragma once

#include "DBTableView.h"

namespace framework {

class DBGrid;

// A column of a plain data grid, as title clicks hand it over.
struct TColumn {
    DBGrid* Grid = nullptr;
    int Index = -1;
    std::string FieldName() const;
};

// The plain data grid: Enter moves its selected column (see the base form),
// and the read-only lock of the detail form switches its ReadOnly on.
class DBGrid : public DBTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    // The selected column and the number of columns.
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    int FieldCount() const { return Model().columnCount(); }
    // One column to the right, from the last back to the first (Enter in the grid).
    void SelectNextColumn() { SetSelectedIndex(SelectedIndex() < FieldCount() - 1 ? SelectedIndex() + 1 : 0); }
    TColumn Column(int index) { return TColumn{this, index}; }

    // The grid never edits in place; ReadOnly is kept for the screens that
    // decide from it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    std::function<void(TColumn)> OnColumnTitleClick;

private:
    int selected_ = 0;  // kept also while the grid has no rows
    bool readOnly_ = false;
};

}  // namespace framework
