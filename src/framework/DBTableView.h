#pragma once

#include <functional>

#include "DataSetModel.h"
#include "Handlers.h"

#include <QTableView>

namespace framework {

// A table view over a data source through a read-only DataSetModel. Its
// current row follows the data set's cursor and moves it; clicks on a column
// title and double clicks go to handlers. This is the grid that keeps the
// Enter key for itself (the plain data grid is DBGrid).
class DBTableView : public QTableView {
    Q_OBJECT
public:
    // A column a screen declares: its field, title and width in pixels; a
    // check-box column shows ticked when the field holds `checkedValue`.
    struct GridColumn {
        std::string field;
        QString title;
        int width = 64;
        bool checkBox = false;
        std::string checkedValue = "1";
    };

    explicit DBTableView(QWidget* parent = nullptr);

    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return model_.Source(); }
    DataSetModel& Model() { return model_; }
    const DataSetModel& Model() const { return model_; }

    // The field shown in a column; empty when none.
    std::string ColumnFieldName(int column) const { return model_.FieldName(column); }
    void SetBoldTitles(bool bold);
    // Shows exactly these columns. When the data opens each column is as
    // wide as its title and values (a value wider than the grid reads whole
    // in its tip); the column declared widest takes the room left, so the
    // columns fill the grid. The user widens any of them by dragging.
    void SetColumns(const std::vector<GridColumn>& columns);

    std::function<void(int column)> OnTitleClick;
    NotifyEvent OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The grid's visible area changing size; tips for values cut in their cells.
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FollowCursor();
    // Fits the columns to their contents once the grid is shown.
    void FitColumns();
    // The filling column takes the room left over, or gives back the room
    // missing down to its contents' width.
    void FillWidth();
    // A cell's value when the cell cuts it; empty when it shows whole.
    QString CutValue(const QModelIndex& index) const;
    void MoveCursor(const QModelIndex& current);

    DataSetModel model_;
    int declaredFill_ = -1;  // the column declared widest; -1: the one with the longest values
    int fill_ = -1;
    int fillContent_ = 0;
    bool fitPending_ = false;
    bool fitting_ = false;
    bool following_ = false;
};

}  // namespace framework
